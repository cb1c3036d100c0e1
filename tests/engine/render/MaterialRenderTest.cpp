// Material properties reaching their shaders, textures sampled the right way up, fog.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

using MaterialRender = RenderFixture;

// Sets the same colour property by name and then by the id from Shader::PropertyToID, drawing
// after both. A material that kept the first uploaded value, or stored names and ids apart, would
// still show the earlier colour at the centre.
TEST_F(MaterialRender, ColourChangeReachesTheShaderOnTheNextFrame) {
    GameObject& box = AddBox({0, 1, 0}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 0, 0}, 0));

    Material* m = box.GetComponent<MeshRenderer>()->material();
    m->SetColor("_Color", {0, 1, 0, 1});
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0, 1, 0}, 0));

    m->SetColor(Shader::PropertyToID("_Color"), {0.5f, 0.5f, 0, 1}); // by id
    Draw();
    // Tolerance 1 because 0.5 has no exact 8-bit value: 0.5 * 255 = 127.5, which ColourNear rounds
    // to 128 while the framebuffer may hold 127.
    EXPECT_TRUE(ColourNear(Centre(), {0.5f, 0.5f, 0}, 1));
}

// The fragment shader writes its uniforms straight into the colour channels, so one probed pixel
// tells what value arrived: red is _Speed, green is _Dirt and blue is the y of _BodyPos.
TEST_F(MaterialRender, NamedFloatAndVectorPropertiesReachACustomShader) {
    const std::string fragment = std::string("#version 300 es\nprecision highp float;\n") + R"(
uniform float _Speed;
uniform float _Dirt;
uniform vec4 _BodyPos;
out vec4 o_Color;
void main() { o_Color = vec4(_Speed, _Dirt, _BodyPos.y, 1.0); }
)";
    auto shader = Shader::Create("Test/Properties", Shader::StandardVertexSource(), fragment);
    // The material below does not set _Dirt before the first draw, so the green of 0.25 (about 64
    // of 255) can come from nowhere but this default.
    shader->SetDefaultFloat("_Dirt", 0.25f);
    std::string error;
    ASSERT_TRUE(shader->Compile(&error)) << error;
    GameObject& box = AddBox({0, 1, 0}, {1, 1, 1, 1});
    auto material = std::make_shared<Material>(shader);
    box.GetComponent<MeshRenderer>()->SetMaterial(material);

    material->SetFloat("_Speed", 0.5f);
    material->SetVector("_BodyPos", {3, 0.75f, 0, 0});
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0.5f, 0.25f, 0.75f}, 1)) << "_Dirt from the shader's default";

    // The material's own value must now win over the shader's default: green goes from 0.25 to 1
    // while red and blue stay as they were.
    material->SetFloat("_Dirt", 1.0f);
    material->SetFloat("_Vangle", 9.0f); // not declared by this shader: kept, unused
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0.5f, 1.0f, 0.75f}, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Vangle"), 9.0f);
}

// Both boxes start on one shared material, then the right one gets a copy with a new colour. The
// left box staying red shows that the copy does not write through to the material it was made
// from.
TEST_F(MaterialRender, CopiedMaterialChangesOnlyItsOwnObject) {
    GameObject& left = AddBox({-1, 1, 0}, {1, 0, 0, 1});
    GameObject& right = AddBox({1, 1, 0}, {1, 0, 0, 1});
    auto shared = left.GetComponent<MeshRenderer>()->materials.front();
    right.GetComponent<MeshRenderer>()->SetMaterial(shared);
    auto own = std::make_shared<Material>(*shared);
    own->SetColor({0, 1, 0, 1});
    right.GetComponent<MeshRenderer>()->SetMaterial(own);
    Draw();
    // The front faces are 4.5 m from the camera and cover roughly 12 to 35 px either side of the
    // centre column, so an offset of 26 lands well inside both boxes.
    const int dx = 26; // 1 m at 5 m is about 26 px here
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 - dx, kHeight / 2), {1, 0, 0}, 0));
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 + dx, kHeight / 2), {0, 1, 0}, 0));
}

TEST_F(MaterialRender, TextureIsSampledTheRightWayUp) {
    // 2 x 2, top row first: red, green / blue, white.
    auto tex = Texture::FromRGBA(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    // Point filtering returns one texel unmixed, which is what lets the probes 10 px from the
    // centre demand exact colours; a linear filter would blend the four.
    tex->filter = TextureFilter::Point;
    GameObject& screen = world->CreateObject("Screen");
    screen.transform().SetPosition({0, 1, 0});
    auto material = Material::Create("Unlit");
    material->SetTexture("_MainTex", tex);
    screen.AddComponent<MeshRenderer>(MakeQuad({20, 20}), material); // fills the view
    Draw();
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 - 10, kHeight / 2 - 10), {1, 0, 0}, 0)) << "top-left";
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 + 10, kHeight / 2 - 10), {0, 1, 0}, 0)) << "top-right";
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 - 10, kHeight / 2 + 10), {0, 0, 1}, 0)) << "bottom-left";
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 + 10, kHeight / 2 + 10), {1, 1, 1}, 0)) << "bottom-right";

    material->SetColor({1, 1, 1, 1});
    // The first two numbers scale the texture coordinates and the last two shift them. The
    // top-left probe sits at about u = 0.48, so the shift takes it to 0.98, in the right-hand
    // column, and it reads green instead of red.
    material->SetVector("_MainTex_ST", {1, 1, 0.5f, 0}); // shift by half: columns swap
    Draw();
    EXPECT_TRUE(ColourNear(Probe(kWidth / 2 - 10, kHeight / 2 - 10), {0, 1, 0}, 0));

    // The material is left alone here, so the change has to be noticed through the texture itself.
    // Dividing by 255 below undoes the scaling in ColourNear, which makes 10, 20, 30 an exact
    // match.
    tex->SetPixels(1, 1, {10, 20, 30, 255}); // edited pixels are uploaded again
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {10 / 255.0f, 20 / 255.0f, 30 / 255.0f}, 0));
}

// One row of the fog table. Linear mode reads start and end, the two exponential modes read
// density, and the fields a mode does not use are left at 0.
struct FogCase {
    const char* name;
    FogMode mode;
    float density, start, end;
};

// What share of the object's own colour is left at `d` metres.
float Visibility(const FogCase& c, float d) {
    switch (c.mode) {
    case FogMode::Linear:
        // With start 0 and end 50, a point at 5 m keeps (50 - 5) / 50 = 0.9 of its colour. The
        // clamp holds the result at 1 before start and 0 past end; start and end must differ, or
        // this divides by zero.
        return std::clamp((c.end - d) / (c.end - c.start), 0.0f, 1.0f);
    case FogMode::Exponential:
        // Density 0.05 at 5 m gives exp(-0.25), about 0.78.
        return std::exp(-c.density * d);
    case FogMode::ExponentialSquared:
        // Density 0.03 at 5 m gives exp(-0.0225), about 0.98: squaring keeps near things clearer
        // and lets the fog close in faster farther out.
        return std::exp(-(c.density * d) * (c.density * d));
    }
    return 1.0f;
}

// Compares the drawn fog with the formulas in Visibility at two distances for each mode. The
// settings change between draws on the same scene, so it also shows that they are read anew for
// each frame.
TEST_F(MaterialRender, FogBlendsTowardsTheFogColourWithDistance) {
    const FogCase cases[] = {
        {"linear", FogMode::Linear, 0.0f, 0.0f, 50.0f},
        {"exponential", FogMode::Exponential, 0.05f, 0.0f, 0.0f},
        {"exponential squared", FogMode::ExponentialSquared, 0.03f, 0.0f, 0.0f},
    };
    // Moves the camera to z = 0, so that the z of a quad is its distance straight ahead: 5 m and
    // 45 m.
    camera->transform().SetPosition({0, 1, 0});
    RenderSettings::fog = true;
    // White objects in magenta fog keep red and blue at 1 whatever the mix, so the green channel
    // alone equals the visibility and can be compared directly.
    RenderSettings::fogColor = {1, 0, 1, 1};
    // Two white quads facing the camera: a small near one in front of a big far one.
    auto white = Material::Create("Unlit");
    GameObject& nearQuad = world->CreateObject("Near");
    nearQuad.transform().SetPosition({0, 1, 5});
    // Half a metre at 5 m reaches about 5 px from the centre, so this quad covers the centre probe
    // but leaves row 40, 20 px higher, to the far quad.
    nearQuad.AddComponent<MeshRenderer>(MakeQuad({0.5f, 0.5f}), white);
    GameObject& farQuad = world->CreateObject("Far");
    farQuad.transform().SetPosition({0, 1, 45});
    farQuad.AddComponent<MeshRenderer>(MakeQuad({200, 200}), white);
    // Pixel row 40 looks up by tan = ndc * tan(30 degrees) on the far quad.
    const float ndc = 1.0f - 40.5f / (kHeight / 2.0f);
    // Fog is expected to follow the length of the view ray, not the depth along z. Here ndc is
    // 0.325, which makes the distance about 45.8 m. In the linear case using 45 m would give a
    // green of about 25 instead of 21, outside the tolerance of 2.
    const float farDistance = 45.0f * std::sqrt(1.0f + std::pow(ndc * std::tan(glm::radians(30.0f)), 2.0f));
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogDensity = c.density;
        RenderSettings::fogStartDistance = c.start;
        RenderSettings::fogEndDistance = c.end;
        Draw();
        const float nearV = Visibility(c, 5.0f), farV = Visibility(c, farDistance);
        EXPECT_TRUE(ColourNear(Centre(), {1, nearV, 1}, 2)) << "near quad, 5 m";
        EXPECT_TRUE(ColourNear(Probe(kWidth / 2, 40), {1, farV, 1}, 2))
            << "far quad, " << farDistance << " m";
        EXPECT_GT(nearV, farV + 0.3f);
    }
    RenderSettings::fog = false;
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {1, 1, 1}, 0)) << "fog off";
}

// The fragment source uses an undeclared name, so compiling must fail and the message must say
// which stage failed. A material on that shader is then drawn with, and the renderer has to skip
// the object without counting a draw call, leaving the blue background.
TEST_F(MaterialRender, BrokenShaderDrawsNothingAndReportsWhy) {
    auto bad =
        Shader::Create("Test/Broken", Shader::StandardVertexSource(),
                       "#version 300 es\nprecision highp float;\nout vec4 o; void main() { o = nope; }");
    std::string error;
    EXPECT_FALSE(bad->Compile(&error));
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
    GameObject& box = AddBox({0, 1, 0}, {1, 0, 0, 1});
    box.GetComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(bad));
    Draw();
    EXPECT_TRUE(ColourNear(Centre(), {0, 0, 1}, 0));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

} // namespace
} // namespace engine::test
