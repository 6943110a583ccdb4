// Shader stages and programs: compiling, linking, binding, the uniform bindings and their
// upload, and the rebuild of live programs when a shader file changes (--data).
//
// [SECTION] Helpers
// [SECTION] Stages
// [SECTION] Programs
// [SECTION] Rebuilding from a changed file
// [SECTION] Uniforms
// [SECTION] Building programs
#include "gfx/shader_program.h"

#include <algorithm>
#include <vector>

#include "assets/resources.h"
#include "core/fatal_error.h"

// [SECTION] Helpers

const std::string defaultFragmentSource =
    "#version 420\n"
    "layout(location = 0) in vec4 ex_color;\n"
    "layout(location = 0) out vec4 FragColor;\n"
    "void main() {\n"
    "  FragColor = ex_color;\n"
    "}\n";

namespace {

// The driver's GLSL version for error captions; empty when GL gives no string.
std::string glslVersion() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
  return text != nullptr ? text : "";
}

// Any kind other than fragment or vertex gets the compute caption.
const char* kindCaption(GLenum kind) {
  switch (kind) {
    case GL_FRAGMENT_SHADER: return "Fragment shader compiler error, Shader version ";
    case GL_VERTEX_SHADER: return "Vertex shader compiler error, Shader version ";
    default: return "Compute shader compiler error, Shader version ";
  }
}

bool isStageKind(GLenum kind) {
  return kind == GL_FRAGMENT_SHADER || kind == GL_VERTEX_SHADER || kind == GL_COMPUTE_SHADER;
}

// Every program in existence, so a changed file can reach the programs built from it.
std::vector<ShaderProgram*> livePrograms;

// Compiles `source` into the shader object `shader`; on failure `log` holds the driver's log.
bool compileInto(GLuint shader, const std::string& source, std::string& log) {
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint status = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) return true;
  char buffer[2048] = {};
  // The log is cut to the buffer: at most 2047 characters plus the terminator.
  glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
  log = buffer;
  return false;
}

// Links `program`; on failure `log` holds the driver's log.
bool linkInto(GLuint program, std::string& log) {
  glLinkProgram(program);
  GLint status = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status == GL_TRUE) return true;
  char buffer[2048] = {};
  glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
  log = buffer;
  return false;
}

}  // namespace

// [SECTION] Stages

ShaderStage::ShaderStage(GLenum stageKind, const std::string& fileName) {
  name = fileName;
  load(stageKind, fileName);
}

// Frees the GL shader and clears the text only while the stage is not attached to a program; an
// attached stage keeps all of it.
void ShaderStage::reset() {
  if (!attached) {
    glDeleteShader(id);
    kind = 0;
    id = 0;
    compiled = false;
    builtIn = false;
    source.clear();
  }
}

// Returns false, with nothing read, when `stageKind` is not one of the three stage kinds;
// `builtIn` records whether the bytes match the file's embedded copy.
bool ShaderStage::load(GLenum stageKind, const std::string& fileName) {
  reset();
  name = fileName;
  if (!isStageKind(stageKind)) return false;
  kind = stageKind;
  std::vector<std::uint8_t> bytes;
  loadResourceFile(fileName, bytes);
  source.append(bytes.begin(), bytes.end());
  builtIn = isEmbeddedCopy(fileName, bytes);
  return true;
}

// A text given by the code counts as built-in; the kind is not checked here, so compile() is where
// a wrong one is reported.
void ShaderStage::setSource(GLenum stageKind, const std::string& text) {
  reset();
  kind = stageKind;
  source = text;
  builtIn = true;
}

// Each call deletes any earlier shader object and creates a fresh one; glDeleteShader ignores the
// id 0 of a stage never compiled. An invalid kind or a failed compile ends the process through
// fatalError.
std::string ShaderStage::compile() {
  if (!isStageKind(kind)) fatalError(1, glslVersion(), name + "\n" + "Shader has no type!");
  glDeleteShader(id);
  id = glCreateShader(kind);
  std::string log;
  compiled = compileInto(id, source, log);
  if (compiled) return "";
  fatalError(1, kindCaption(kind) + glslVersion(), name + "\n" + log);
}

// Copies the other stage's text and identity and compiles a GL shader of its own, so the program
// owns a shader object apart from the temporary stage's; it comes out unattached and addShader()
// attaches it.
void ShaderStage::assignFrom(const ShaderStage& other) {
  kind = other.kind;
  source = other.source;
  builtIn = other.builtIn;
  name = other.name;
  compile();
  attached = false;
}

// [SECTION] Programs

ShaderProgram::ShaderProgram() {
  // Every program joins livePrograms so reloadShaderResource() can reach it; the destructor takes
  // it out again.
  id = glCreateProgram();
  livePrograms.push_back(this);
}

ShaderProgram::~ShaderProgram() { std::erase(livePrograms, this); }

// Copies `stage` into the slot of its kind and attaches the compiled copy. A stage of no known
// kind is ignored and reported as success; false only for a fragment stage that did not compile.
bool ShaderProgram::addShader(const ShaderStage& stage) {
  if (id == 0) id = glCreateProgram();
  ShaderStage* slot = nullptr;
  switch (stage.kind) {
    case GL_FRAGMENT_SHADER: slot = &fragment; break;
    case GL_VERTEX_SHADER: slot = &vertex; break;
    case GL_COMPUTE_SHADER: slot = &compute; break;
    default: return true;
  }
  slot->assignFrom(stage);
  if (slot->compiled) {
    glAttachShader(id, slot->id);
    slot->attached = true;
  }
  return !(slot == &fragment && !slot->compiled);
}

void ShaderProgram::linkOnce() {
  std::string log;
  linked = linkInto(id, log);
  // The log alone rarely says which files it is about.
  if (!linked) fatalError(1, "Program link error, Shader version " + glslVersion(), attachedStageNames() + "\n" + log);
}

std::string ShaderProgram::attachedStageNames() const {
  std::string names;
  // Stages are listed in fragment, vertex, compute order, unattached ones skipped; a stage with no
  // file name is named as built-in, e.g. "shade.frag and the built-in vertex shader".
  for (const ShaderStage* stage : {&fragment, &vertex, &compute}) {
    if (!stage->attached) continue;
    if (!names.empty()) names += " and ";
    if (!stage->name.empty()) {
      names += stage->name;
    } else {
      names += stage->kind == GL_FRAGMENT_SHADER ? "the built-in fragment shader"
               : stage->kind == GL_VERTEX_SHADER ? "the built-in vertex shader"
                                                 : "the built-in compute shader";
    }
  }
  return names;
}

void ShaderProgram::link() {
  // The render pair links only when both fragment and vertex are attached, and a compute stage
  // links on its own; a program with only one stage of the pair is not linked here.
  if (fragment.attached && vertex.attached) linkOnce();
  if (compute.attached) linkOnce();
}

void ShaderProgram::bind() {
  // Remembers the current program for unbind(), then uploads every binding's current value; a
  // second bind before unbind overwrites what was remembered.
  glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  glUseProgram(id);
  uploadAll();
  bound = true;
}

void ShaderProgram::unbind() {
  // Restores the program current at bind(), 0 when there was none.
  glUseProgram(static_cast<GLuint>(previousProgram));
  previousProgram = 0;
  bound = false;
}

// False when no stage is attached; a single attached stage from an edited file makes the whole
// program count as not built-in.
bool ShaderProgram::runsBuiltInText() const {
  bool any = false;
  for (const ShaderStage* stage : {&fragment, &vertex, &compute}) {
    if (!stage->attached) continue;
    if (!stage->builtIn) return false;
    any = true;
  }
  return any;
}

// [SECTION] Rebuilding from a changed file

bool ShaderProgram::usesResource(const std::string& resourceName) const {
  // Stages without a file name never match; a stage's name is compared after storedResourceName()
  // maps it to the stored form.
  for (const ShaderStage* stage : {&fragment, &vertex, &compute}) {
    if (stage->attached && !stage->name.empty() && storedResourceName(stage->name) == resourceName) return true;
  }
  return false;
}

// Builds a complete new GL program beside the live one and swaps it in only when every stage
// compiles and the link succeeds, so a bad edit never leaves the program half-updated.
std::string ShaderProgram::rebuildWith(const std::string& resourceName, const std::vector<std::uint8_t>& text) {
  struct Build {
    ShaderStage* stage;
    std::string source;
    bool builtIn;
    GLuint shader = 0;
  };
  std::vector<Build> builds;
  for (ShaderStage* stage : {&fragment, &vertex, &compute}) {
    if (!stage->attached) continue;
    // Unchanged stages are rebuilt from their current text, so the new program has the same set of
    // stages as the old.
    Build build{stage, stage->source, stage->builtIn};
    // Every attached stage from that resource takes the new text; its built-in flag follows
    // whether the text matches the embedded copy, so putting the original file back makes it true
    // again.
    if (!stage->name.empty() && storedResourceName(stage->name) == resourceName) {
      build.source.assign(text.begin(), text.end());
      build.builtIn = isEmbeddedCopy(stage->name, text);
    }
    builds.push_back(build);
  }

  const GLuint program = glCreateProgram();
  // Deletes the shaders made so far and the new program; builds not reached still hold 0, which
  // glDeleteShader ignores.
  auto abandon = [&](const std::string& line) {
    for (const Build& build : builds) glDeleteShader(build.shader);
    glDeleteProgram(program);
    return line;
  };
  std::string log;
  for (Build& build : builds) {
    build.shader = glCreateShader(build.stage->kind);
    if (!compileInto(build.shader, build.source, log)) {
      // The first stage that fails stops the build; its driver log is folded to one line for the
      // report.
      return abandon(build.stage->name + " does not compile, the old program keeps running: " + oneLine(log));
    }
    glAttachShader(program, build.shader);
  }
  if (!linkInto(program, log)) {
    return abandon("the program of " + attachedStageNames() + " does not link, the old one keeps running: " +
                   oneLine(log));
  }

  // Only now are the old shader objects replaced by the new ones; the stages keep their attached
  // flag.
  for (Build& build : builds) {
    glDeleteShader(build.stage->id);
    build.stage->id = build.shader;
    build.stage->source = build.source;
    build.stage->builtIn = build.builtIn;
    build.stage->compiled = true;
  }
  glDeleteProgram(id);
  id = program;
  linked = true;
  // Uniform locations belong to a program, so every binding looks its name up again in the new
  // one; a uniform the new text dropped gets -1, which GL uploads ignore.
  for (auto& [uniformName, binding] : uniforms) binding.location = glGetUniformLocation(id, uniformName.c_str());
  return "";
}

// Counts programs, each once however many of its stages come from the resource.
int programsUsingResource(const std::string& resourceName) {
  return static_cast<int>(std::count_if(livePrograms.begin(), livePrograms.end(),
                                        [&](const ShaderProgram* program) { return program->usesResource(resourceName); }));
}

// A program that fails keeps its old build and adds its line to `errors` unless the same line is
// already there; `rebuilt` counts only the successes.
ShaderReload reloadShaderResource(const std::string& resourceName, const std::vector<std::uint8_t>& text) {
  ShaderReload reload;
  for (ShaderProgram* program : livePrograms) {
    if (!program->usesResource(resourceName)) continue;
    const std::string error = program->rebuildWith(resourceName, text);
    if (error.empty()) {
      ++reload.rebuilt;
    } else if (std::find(reload.errors.begin(), reload.errors.end(), error) == reload.errors.end()) {
      reload.errors.push_back(error);  // the drawings' shared shader fails once, not once a drawing
    }
  }
  return reload;
}

// [SECTION] Uniforms

bool ShaderProgram::registerUniform(const float* value, const std::string& name) {
  // Each typed overload picks the (type, count) pair from the pointer's type: Vec2 gives
  // FloatVector with 2 components, IVec2 gives IntVector with 2.
  return registerUniform(UniformType::Float, 1, value, name);
}

bool ShaderProgram::registerUniform(const std::int32_t* value, const std::string& name) {
  return registerUniform(UniformType::Int, 1, value, name);
}

bool ShaderProgram::registerUniform(const Vec2* value, const std::string& name) {
  return registerUniform(UniformType::FloatVector, 2, value, name);
}

bool ShaderProgram::registerUniform(const Vec4* value, const std::string& name) {
  return registerUniform(UniformType::FloatVector, 4, value, name);
}

bool ShaderProgram::registerUniform(const IVec2* value, const std::string& name) {
  return registerUniform(UniformType::IntVector, 2, value, name);
}

bool ShaderProgram::registerUniform(UniformType type, int count, const void* value, const std::string& name) {
  // Nothing is stored unless bound, because the immediate upload needs this program current.
  if (!bound) return false;
  UniformBinding binding;
  binding.location = glGetUniformLocation(id, name.c_str());
  binding.type = type;
  binding.count = count;
  binding.value = value;
  // Registering the same name again replaces its binding.
  uniforms[name] = binding;
  uploadUniform(name);
  // The binding is kept and uploaded even at location -1, which GL ignores; the result only tells
  // the caller whether the name was found active.
  return binding.location >= 0;
}

void ShaderProgram::uploadUniform(const std::string& name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) uploadBinding(it->second);
}

// Uploads in name order, each from the owner's variable as it is now.
void ShaderProgram::uploadAll() {
  for (const auto& entry : uniforms) uploadBinding(entry.second);
}

// A WideMatrix binding of count 6 reads six floats from `value` as a 3x2 matrix; a FloatVector of
// count 6 matches nothing in its case and uploads nothing.
void uploadBinding(const UniformBinding& b) {
  const auto* f = static_cast<const GLfloat*>(b.value);
  const auto* i = static_cast<const GLint*>(b.value);
  const GLint at = b.location;
  const bool floats = b.type == UniformType::FloatVector;
  const bool ints = b.type == UniformType::IntVector;
  const bool wide = b.type == UniformType::WideMatrix;
  const bool tall = b.type == UniformType::TallMatrix;
  const bool matrix = wide || tall;
  switch (b.count) {
    case 1:
      // Count 1 treats every type but Float as ints, samplers included.
      if (b.type == UniformType::Float) {
        glUniform1fv(at, 1, f);
      } else {
        glUniform1iv(at, 1, i);
      }
      break;
    case 2:
      if (floats) glUniform2fv(at, 1, f);
      if (ints) glUniform2iv(at, 1, i);
      break;
    case 3:
      if (floats) glUniform3fv(at, 1, f);
      if (ints) glUniform3iv(at, 1, i);
      break;
    case 4:
      if (floats) glUniform4fv(at, 1, f);
      if (ints) glUniform4iv(at, 1, i);
      // Count 4 is shared: vectors go to the 4-component calls, either matrix type to a 2x2
      // matrix.
      if (matrix) glUniformMatrix2fv(at, 1, GL_FALSE, f);
      break;
    case 6:
      if (wide) glUniformMatrix3x2fv(at, 1, GL_FALSE, f);
      if (tall) glUniformMatrix2x3fv(at, 1, GL_FALSE, f);
      break;
    case 8:
      if (wide) glUniformMatrix4x2fv(at, 1, GL_FALSE, f);
      if (tall) glUniformMatrix2x4fv(at, 1, GL_FALSE, f);
      break;
    case 9:
      if (matrix) glUniformMatrix3fv(at, 1, GL_FALSE, f);
      break;
    case 12:
      if (wide) glUniformMatrix4x3fv(at, 1, GL_FALSE, f);
      if (tall) glUniformMatrix3x4fv(at, 1, GL_FALSE, f);
      break;
    case 16:
      if (matrix) glUniformMatrix4fv(at, 1, GL_FALSE, f);
      break;
    default:
      break;  // no upload for pairs outside the table
  }
}

// [SECTION] Building programs

std::unique_ptr<ShaderProgram> buildProgram(const ShaderStage& fragment, const ShaderStage& vertex) {
  // The results of addShader() go unchecked: a failed compile has already ended the process, and
  // link() ends it on a failed link.
  auto program = std::make_unique<ShaderProgram>();
  program->addShader(fragment);
  program->addShader(vertex);
  program->link();
  return program;
}

std::unique_ptr<ShaderProgram> buildProgram(const std::string& fragmentFile, const std::string& vertexFile) {
  // The stages are temporaries; the program keeps its own compiled copies of them.
  return buildProgram(ShaderStage(GL_FRAGMENT_SHADER, fragmentFile), ShaderStage(GL_VERTEX_SHADER, vertexFile));
}

std::unique_ptr<ShaderProgram> buildComputeProgram(const std::string& computeFile) {
  auto program = std::make_unique<ShaderProgram>();
  // Only the compute stage is attached, so link() takes its compute branch alone.
  program->addShader(ShaderStage(GL_COMPUTE_SHADER, computeFile));
  program->link();
  return program;
}
