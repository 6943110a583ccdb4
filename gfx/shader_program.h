// GL programs built from embedded GLSL files, with uniforms bound to live variables.
//
// An owner registers each uniform once, right after linking, as a pointer to its variable
// and the uniform's name; the variable's type picks the upload. Every later bind() uploads
// the current value of every binding, so owners never call glUniform themselves. Compile
// and link errors end the process with the driver's log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/vector_types.h"
#include "gfx/gl.h"

// The built-in pass-through colour fragment shader used by the point programs.
extern const std::string defaultFragmentSource;

struct ShaderStage {
  std::string name;  // file the text came from; empty for built-in sources
  GLenum kind = 0;   // GL_FRAGMENT_SHADER, GL_VERTEX_SHADER, GL_COMPUTE_SHADER or 0
  std::string source;
  // The text is this build's own: the embedded copy of its file, or a text the code gives.
  // A file of the resource folder (--data) that says anything else makes it false.
  bool builtIn = false;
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

// What a binding's value holds; with the count of its components it picks the upload call.
// The numbers are the codes of the upload table (see uploadBinding).
enum class UniformType : std::int32_t {
  Float = 1,        // a float
  Int = 2,          // an int, or the texture unit of a sampler
  FloatVector = 3,  // vec2, vec3, vec4
  IntVector = 4,    // ivec2, ivec3, ivec4
  WideMatrix = 5,   // a float matrix with at least as many columns as rows
  TallMatrix = 6,   // one with more rows than columns
};

struct UniformBinding {
  GLint location = -1;
  UniformType type{};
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
  // Binds `name` to the variable at `value` and uploads it; only while bound. True when
  // the shader has an active uniform of that name.
  bool registerUniform(const float* value, const std::string& name);
  bool registerUniform(const std::int32_t* value, const std::string& name);  // int or sampler unit
  bool registerUniform(const Vec2* value, const std::string& name);
  bool registerUniform(const Vec4* value, const std::string& name);
  bool registerUniform(const IVec2* value, const std::string& name);
  // The same for any pair of the upload table; `count` is the number of components.
  bool registerUniform(UniformType type, int count, const void* value, const std::string& name);
  void uploadUniform(const std::string& name);
  void uploadAll();

  // True when every attached stage runs its built-in text. The shortcuts that rely on what
  // a shader computes ask this each time, so an edited or reloaded file turns them off at
  // once and the file put back turns them on again.
  bool runsBuiltInText() const;

  // True when one of the attached stages was loaded from that resource (name as stored).
  bool usesResource(const std::string& resourceName) const;
  // Builds the program anew with `text` as that resource's stages and swaps it in; the
  // bindings stay and find their uniforms in the new program. Empty on success; otherwise
  // one line saying what failed, and the program keeps running as it was.
  std::string rebuildWith(const std::string& resourceName, const std::vector<std::uint8_t>& text);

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
  // "a.frag and b.vert": the files of the attached stages, for messages.
  std::string attachedStageNames() const;
};

// What a reload of shader files did.
struct ShaderReload {
  int rebuilt = 0;
  std::vector<std::string> errors;  // one line per program that kept its old build
};
// How many live programs have a stage from that resource.
int programsUsingResource(const std::string& resourceName);
// Rebuilds every live program that has a stage from that resource with its new text
// (--data reloads; the caller has read the file).
ShaderReload reloadShaderResource(const std::string& resourceName, const std::vector<std::uint8_t>& text);

// A linked program from a fragment and a vertex stage, built the usual way from
// temporary stages; the caller registers its uniforms between bind() and unbind().
std::unique_ptr<ShaderProgram> buildProgram(const ShaderStage& fragment, const ShaderStage& vertex);
std::unique_ptr<ShaderProgram> buildProgram(const std::string& fragmentFile, const std::string& vertexFile);
// A linked program from a compute file alone.
std::unique_ptr<ShaderProgram> buildComputeProgram(const std::string& computeFile);

// Issues the upload call for one binding by its (type, count) pair, one element each:
//   count 1: glUniform1fv for Float, glUniform1iv for any other type;
//   count 2, 3, 4: glUniform{2,3,4}fv for FloatVector, glUniform{2,3,4}iv for IntVector;
//   count 4, 9, 16: glUniformMatrix{2,3,4}fv for either matrix type;
//   count 6, 8, 12: glUniformMatrix{3x2,4x2,4x3}fv for WideMatrix, {2x3,2x4,3x4} for TallMatrix.
// Any other pair uploads nothing. Exposed for tests.
void uploadBinding(const UniformBinding& binding);
