// GL programs built from embedded GLSL files, with uniforms bound to live variables.
//
// An owner registers each uniform once, right after linking, as (type, count, pointer,
// name); every later bind() uploads the current value of every binding, so owners never
// call glUniform themselves. Type codes: 1 float, 2 int or sampler unit, 3 float vector,
// 4 int vector, 5 float matrix with at least as many columns as rows, 6 one with more rows.
// Compile and link errors end the process with the driver's log.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gl.h"

// The built-in pass-through colour fragment shader used by the point programs.
extern const std::string defaultFragmentSource;

struct ShaderStage {
  std::string name;  // file the text came from; empty for built-in sources
  GLenum kind = 0;   // GL_FRAGMENT_SHADER, GL_VERTEX_SHADER, GL_COMPUTE_SHADER or 0
  std::string source;
  GLuint id = 0;
  bool compiled = false;
  bool attached = false;

  ShaderStage() = default;
  ShaderStage(GLenum kind, const std::string& fileName);

  bool load(GLenum kind, const std::string& fileName);
  void setSource(GLenum kind, const std::string& text);
  // Empty on success; a failed compile ends the process.
  std::string compile();
  void assignFrom(const ShaderStage& other);

 private:
  void reset();
};

struct UniformBinding {
  GLint location = -1;
  int type = 0;
  int count = 0;
  const void* value = nullptr;  // the owner's variable; must outlive every later bind
};

class ShaderProgram {
 public:
  ShaderProgram();
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool addShader(const ShaderStage& stage);
  void link();
  void bind();
  void unbind();
  bool registerUniform(int type, int count, const void* value, const std::string& name);
  void uploadUniform(const std::string& name);
  void uploadAll();

  // True when one of the attached stages was loaded from that resource (name as stored).
  bool usesResource(const std::string& resourceName) const;
  // Builds the program anew with that resource's current text and swaps it in; the
  // bindings stay and find their uniforms in the new program. Empty on success; otherwise
  // one line saying what failed, and the program keeps running as it was.
  std::string rebuildWith(const std::string& resourceName);

  GLuint id = 0;
  bool linked = false;
  bool bound = false;
  ShaderStage fragment;
  ShaderStage vertex;
  ShaderStage compute;
  std::map<std::string, UniformBinding> uniforms;
  GLint previousProgram = 0;

 private:
  void linkOnce();
};

// What a reload of shader files did.
struct ShaderReload {
  int rebuilt = 0;
  std::vector<std::string> errors;  // one line per program that kept its old build
};
// Rebuilds every live program that has a stage from that resource (--data reloads).
ShaderReload reloadShaderResource(const std::string& resourceName);

// A linked program from a fragment and a vertex stage, built the usual way from
// temporary stages; the caller registers its uniforms between bind() and unbind().
std::unique_ptr<ShaderProgram> buildProgram(const ShaderStage& fragment, const ShaderStage& vertex);
std::unique_ptr<ShaderProgram> buildProgram(const std::string& fragmentFile, const std::string& vertexFile);
// A linked program from a compute file alone.
std::unique_ptr<ShaderProgram> buildComputeProgram(const std::string& computeFile);

// Issues the upload call for one binding, as the type-code table says (nothing for
// pairs outside it). Exposed for tests.
void uploadBinding(const UniformBinding& binding);
