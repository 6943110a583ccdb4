/*
 * Checks that warn and inform each write one printf-formatted line to standard error after the
 * program's name, even a line longer than a fixed buffer.
 */
#include "core/warning.h"

#include <gtest/gtest.h>

#include <string>

TEST(Warning, WritesOneFormattedLineAfterTheProgramName) {
  const std::string longText(5000, 'x');  // past any fixed buffer
  testing::internal::CaptureStderr();
  warn("cannot read %s; using the embedded copy", "Data/a.smart");
  inform("wrote %s: %lld frames (%.3f s)", "v.mp4", 12LL, 0.2);
  warn("%s", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vorlund: cannot read Data/a.smart; using the embedded copy\n"
            "vorlund: wrote v.mp4: 12 frames (0.200 s)\n"
            "vorlund: " + longText + "\n");
}
