// --gl-debug's report: every GL error and every high-severity message is one "GL:" line
// and counts; notes of lower severity are left out.
#include "gfx/gl_debug.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/gl_test.h"

using GlDebugTest = GlTest;

TEST_F(GlDebugTest, ErrorsAndHighSeverityMessagesAreOneLineEach) {
  startGlDebugReport();
  const int before = glDebugReportCount();
  testing::internal::CaptureStderr();
  glEnable(0xFFFF);      // an unknown capability: invalid enum
  glUseProgram(123456);  // no such program: invalid value
  glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 1, GL_DEBUG_SEVERITY_LOW, -1, "a note");
  glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 2, GL_DEBUG_SEVERITY_HIGH, -1,
                       "two\nlines");
  const std::string err = testing::internal::GetCapturedStderr();
  while (glGetError() != GL_NO_ERROR) {
  }
  glDisable(GL_DEBUG_OUTPUT);

  EXPECT_EQ(glDebugReportCount() - before, 3) << err;
  const std::regex line("GL: [^\n]*\n");
  EXPECT_EQ(std::distance(std::sregex_iterator(err.begin(), err.end(), line), std::sregex_iterator()), 3) << err;
  EXPECT_EQ(err.find("a note"), std::string::npos) << err;
  EXPECT_NE(err.find("GL: message (high severity, id 2): two lines\n"), std::string::npos) << err;
  EXPECT_NE(err.find("GL: error"), std::string::npos) << err;
}
