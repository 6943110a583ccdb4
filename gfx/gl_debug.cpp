/*
 * Installs a synchronous debug-output callback that prints and counts only messages of error type
 * or high severity, one line each. A context with no debug output counts as one report too, so
 * glDebugReportCount lets a caller fail the run on any of them.
 */
#include "gfx/gl_debug.h"

#include <cstdio>
#include <string>

#include "core/fatal_error.h"
#include "gfx/gl.h"

namespace {

// Lines printed so far, including the one saying that debug output is missing.
int reported = 0;

const char* typeName(GLenum type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behaviour";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    default: return "message";
  }
}

const char* severityName(GLenum severity) {
  switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH: return "high";
    case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
    case GL_DEBUG_SEVERITY_LOW: return "low";
    default: return "note";
  }
}

void GLAPIENTRY onDebugMessage(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei length,
                               const GLchar* message, const void*) {
  // An error of any severity passes, and so does a high-severity message of any type; everything
  // else is dropped before it is counted.
  if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
  ++reported;
  // A negative length means that the message ends with a null.
  const std::string text = length < 0 ? std::string(message) : std::string(message, static_cast<std::size_t>(length));
  std::fprintf(stderr, "GL: %s (%s severity, id %u): %s\n", typeName(type), severityName(severity), id,
               oneLine(text).c_str());
}

}  // namespace

void startGlDebugReport() {
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) {
    ++reported;
    std::fprintf(stderr, "GL: this context has no debug output, so its errors cannot be reported\n");
    return;
  }
  glEnable(GL_DEBUG_OUTPUT);
  // Reported inside the call that caused it, so the line comes in order with the rest.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(onDebugMessage, nullptr);
  // Enables every source, type and severity, so that the callback alone does the filtering.
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

int glDebugReportCount() { return reported; }
