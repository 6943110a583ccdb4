/*
 * Builds a program from the default fragment source and a vertex source that reads every uniform.
 * It checks how registerUniform uploads each type code and count, and the rules it keeps: the
 * program must be bound, an unknown name is still recorded with location -1, and registering a
 * name again replaces its pointer. It also checks that every bind re-reads the registered values
 * through their pointers, and that bind and unbind nest so the previous program comes back. Death
 * tests check that a compile error, a link error or a stage with no kind ends the process with
 * code 1 and a message naming the stage's file.
 */
#include "gfx/shader_program.h"

#include <gtest/gtest.h>

#include <array>

#include "support/gl_test.h"

namespace {

// Every uniform is used so that none is optimised away.
const char* vertexSource = R"(#version 430
layout(location = 0) in vec3 in_vertex;
uniform float uFloat;
uniform int uInt;
uniform vec2 uVec2;
uniform vec3 uVec3;
uniform vec4 uVec4;
uniform ivec2 uIVec2;
uniform ivec3 uIVec3;
uniform ivec4 uIVec4;
uniform mat2 uMat2;
uniform mat3x2 uMat3x2;
uniform mat2x3 uMat2x3;
uniform mat4x2 uMat4x2;
uniform mat2x4 uMat2x4;
uniform mat3 uMat3;
uniform mat4x3 uMat4x3;
uniform mat3x4 uMat3x4;
uniform mat4 uMat4;
layout(location = 0) out vec4 ex_color;
void main() {
  float s = uFloat + float(uInt) + uVec2.x + uVec3.x + uVec4.x + float(uIVec2.x + uIVec3.x + uIVec4.x)
          + uMat2[0][0] + uMat3x2[0][0] + uMat2x3[0][0] + uMat4x2[0][0] + uMat2x4[0][0]
          + uMat3[0][0] + uMat4x3[0][0] + uMat3x4[0][0] + uMat4[0][0];
  gl_Position = vec4(in_vertex, 1.0);
  ex_color = vec4(s);
}
)";

class ShaderProgramTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The fixture's program is held by pointer and is linked fresh for each test in SetUp.
    program = std::make_unique<ShaderProgram>();
    ShaderStage fragment;
    fragment.setSource(GL_FRAGMENT_SHADER, defaultFragmentSource);
    ShaderStage vertex;
    vertex.setSource(GL_VERTEX_SHADER, vertexSource);
    program->addShader(fragment);
    program->addShader(vertex);
    program->link();
  }

  // Sixteen floats cover a mat4, the largest case, and four ints cover an ivec4. glGetUniform
  // reads by program id, so these work after unbind.
  std::array<float, 16> readFloats(const char* name) {
    std::array<float, 16> v{};
    glGetUniformfv(program->id, glGetUniformLocation(program->id, name), v.data());
    return v;
  }
  std::array<int, 4> readInts(const char* name) {
    std::array<int, 4> v{};
    glGetUniformiv(program->id, glGetUniformLocation(program->id, name), v.data());
    return v;
  }

  std::unique_ptr<ShaderProgram> program;
};

}  // namespace

TEST_F(ShaderProgramTest, EveryTypeCodeUploadsWithItsCall) {
  std::array<float, 16> f{};
  // Every component gets its own exact value, from 1.5 to 16.5, so an upload that skips or
  // reorders components fails.
  for (int i = 0; i < 16; ++i) f[i] = 1.5f + static_cast<float>(i);
  std::array<int, 4> n{7, 8, 9, 10};
  const struct {
    const char* name;
    // Codes 5 and 6 both carry matrices. For totals of 6, 8 and 12 the code picks between the two
    // shapes with that total: 5 for mat3x2, mat4x2 and mat4x3, and 6 for mat2x3, mat2x4 and
    // mat3x4.
    int type;
    int count;
    bool isInt;
  } cases[] = {
      {"uFloat", 1, 1, false},  {"uInt", 2, 1, true},    {"uVec2", 3, 2, false},   {"uVec3", 3, 3, false},
      {"uVec4", 3, 4, false},   {"uIVec2", 4, 2, true},  {"uIVec3", 4, 3, true},   {"uIVec4", 4, 4, true},
      {"uMat2", 5, 4, false},   {"uMat3x2", 5, 6, false}, {"uMat2x3", 6, 6, false}, {"uMat4x2", 5, 8, false},
      {"uMat2x4", 6, 8, false}, {"uMat3", 6, 9, false},  {"uMat4x3", 5, 12, false}, {"uMat3x4", 6, 12, false},
      {"uMat4", 5, 16, false},
  };
  // registerUniform refuses to work on an unbound program, as the next test shows.
  program->bind();
  for (const auto& c : cases) {
    // Integer cases pass n and float cases pass f, both through the same void pointer.
    EXPECT_TRUE(program->registerUniform(static_cast<UniformType>(c.type), c.count,
                                         c.isInt ? static_cast<const void*>(n.data()) : f.data(), c.name))
        << c.name;
  }
  program->unbind();
  for (const auto& c : cases) {
    if (c.isInt) {
      const auto got = readInts(c.name);
      // Only the first count components are compared, so the zeros after them in the read array do
      // not matter.
      for (int i = 0; i < c.count; ++i) EXPECT_EQ(got[i], n[i]) << c.name << "[" << i << "]";
    } else {
      const auto got = readFloats(c.name);
      for (int i = 0; i < c.count; ++i) EXPECT_EQ(got[i], f[i]) << c.name << "[" << i << "]";
    }
  }
}

TEST_F(ShaderProgramTest, RegistrationRulesAndLiveValues) {
  float value = 2.0f;
  // Without a bind the call fails and records nothing.
  EXPECT_FALSE(program->registerUniform(&value, "uFloat")) << "not bound";
  EXPECT_TRUE(program->uniforms.empty());

  program->bind();
  // An unknown name returns false but still leaves an entry with location -1.
  EXPECT_FALSE(program->registerUniform(&value, "notInTheShader"));
  EXPECT_EQ(program->uniforms.at("notInTheShader").location, -1);
  EXPECT_TRUE(program->registerUniform(&value, "uFloat"));
  float second = 3.0f;
  EXPECT_TRUE(program->registerUniform(&second, "uFloat"));  // the second binding replaces the first
  EXPECT_EQ(program->uniforms.at("uFloat").value, &second);

  int asInt = 42;
  EXPECT_TRUE(program->registerUniform(UniformType::FloatVector, 1, &asInt, "uInt"))
      << "count 1 with type 3 uploads as an integer";
  float five[5] = {9, 9, 9, 9, 9};
  EXPECT_TRUE(program->registerUniform(UniformType::FloatVector, 5, five, "uVec4")) << "count 5 uploads nothing";
  program->unbind();
  EXPECT_EQ(readFloats("uFloat")[0], 3.0f);
  EXPECT_EQ(readInts("uInt")[0], 42);
  // uVec4 keeps its default of zero, because a count of 5 matches no upload.
  EXPECT_EQ(readFloats("uVec4")[0], 0.0f);

  second = 4.0f;  // picked up by the next bind with no other call
  program->bind();
  program->unbind();
  // Only the pointer was kept, so the bind re-read the changed variable.
  EXPECT_EQ(readFloats("uFloat")[0], 4.0f);
}

TEST_F(ShaderProgramTest, BindRestoresThePreviousProgram) {
  ShaderProgram outer;
  ShaderStage fragment;
  fragment.setSource(GL_FRAGMENT_SHADER, defaultFragmentSource);
  ShaderStage vertex;
  vertex.setSource(GL_VERTEX_SHADER, vertexSource);
  outer.addShader(fragment);
  outer.addShader(vertex);
  outer.link();
  GLint current = -1;
  // Binding outer and then program nests them, so unbinding program must reinstate outer.
  outer.bind();
  program->bind();
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLuint>(current), program->id);
  program->unbind();
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLuint>(current), outer.id);
  outer.unbind();
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // With both unbound, no program is current.
  EXPECT_EQ(current, 0);
}

TEST_F(ShaderProgramTest, AVertexStageAloneIsNotLinked) {
  ShaderProgram lone;
  ShaderStage vertex;
  vertex.setSource(GL_VERTEX_SHADER, vertexSource);
  lone.addShader(vertex);
  lone.link();
  // The stage is attached, but linking fails without a fragment stage.
  EXPECT_TRUE(lone.vertex.attached);
  EXPECT_FALSE(lone.linked);
}

TEST_F(ShaderProgramTest, StagesComeFromEmbeddedFiles) {
  // This constructor loads the source by file name from the embedded files; straight.vert uses
  // in_vertex.
  ShaderStage stage(GL_VERTEX_SHADER, "straight.vert");
  EXPECT_EQ(stage.name, "straight.vert");
  EXPECT_EQ(stage.kind, static_cast<GLenum>(GL_VERTEX_SHADER));
  EXPECT_NE(stage.source.find("in_vertex"), std::string::npos);
  // Construction only loads the source; compiling comes later.
  EXPECT_FALSE(stage.compiled);
}

using ShaderProgramDeathTest = ShaderProgramTest;

TEST_F(ShaderProgramDeathTest, CompileErrorExitsOneWithTheCaption) {
  // The threadsafe style runs the child by starting the test binary again instead of forking from
  // the middle of a test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ShaderStage broken;
  broken.name = "straight.vert";
  // The name is set by hand because setSource is given only the kind and the text.
  broken.setSource(GL_VERTEX_SHADER, "#version 420\nvoid main() { this is not glsl }\n");
  ShaderProgram p;
  // The message starts with the stage's caption, then the shader version, then the file name and
  // the compiler's error.
  EXPECT_EXIT(p.addShader(broken), ::testing::ExitedWithCode(1),
              "^Vertex shader compiler error, Shader version [0-9.]+.*: straight.vert .*error");
}

TEST_F(ShaderProgramDeathTest, StageWithoutKindExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ShaderStage none;
  none.name = "nothing.glsl";
  // setSource is never called, so the stage has no kind.
  EXPECT_EXIT(none.compile(), ::testing::ExitedWithCode(1), "nothing.glsl Shader has no type!");
}

// A link error names the files of the program's stages: the log alone often does not.
TEST_F(ShaderProgramDeathTest, LinkErrorNamesTheStagesFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ShaderStage fragment;
  fragment.name = "glow.frag";
  // glow is declared but never defined, so the stage compiles and the error only appears at link
  // time.
  fragment.setSource(GL_FRAGMENT_SHADER,
                     "#version 420\nlayout(location = 0) out vec4 FragColor;\nvec4 glow();\n"
                     "void main() { FragColor = glow(); }\n");
  ShaderStage vertex(GL_VERTEX_SHADER, "straight.vert");
  ShaderProgram p;
  p.addShader(fragment);
  p.addShader(vertex);
  // The message names glow.frag before straight.vert, joined by "and", and then carries the log
  // that mentions glow.
  EXPECT_EXIT(p.link(), ::testing::ExitedWithCode(1),
              "^Program link error, Shader version [0-9.]+.*: glow.frag and straight.vert .*glow");
}
