/*
 * Turns shader texts from the Qt resources into linked programs, makes two textures of random
 * values and draws textured screen rectangles with the fixed-function pipeline. LoadShaderProgram
 * joins header and text for both stages, compiles, links, and on failure logs the driver's message
 * and returns 0. The random values are made on the CPU and uploaded once, and the caller owns the
 * returned names. DrawScreenQuad takes coordinates from 0 to 1 and relies on SetupScreenOrtho to
 * map them. A current GL context is needed throughout.
 */
#include "shader_loader.h"

#include "plugin_context.h"

#include <foundation/RandomPoints.h>
#include <vorta/Logging.h>

#include <QFile>
#include <cstdlib>
#include <vector>

namespace vistagl {
namespace {

// The name "floor" with stage "vertex" reads :/shaders/floor_vertex.glsl. The header comes first
// in the same string, so line numbers in the driver's log count from the header's start.
QByteArray ShaderSource(const QString& name, const char* stage, const QByteArray& header)
{
    QByteArray source = header;
    QFile file(QStringLiteral(":/shaders/%1_%2.glsl").arg(name, QLatin1String(stage)));
    // A missing text leaves the header alone, and the driver's log says what is wrong.
    if (file.open(QIODevice::ReadOnly)) {
        source += file.readAll();
    }
    return source;
}

// The buffer starts zeroed and its last byte is never offered to the driver, so the text is
// terminated even when empty; a longer log is cut off.
QString InfoLog(GLuint object, bool program)
{
    std::vector<char> log(4096, 0);
    if (program) {
        glGetProgramInfoLog(object, GLsizei(log.size() - 1), nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, GLsizei(log.size() - 1), nullptr, log.data());
    }
    return QString::fromLocal8Bit(log.data());
}

// The length is passed explicitly. The shader is returned even when compilation failed, because
// its log is still needed; the caller checks with Compiled and deletes it.
GLuint Compile(GLenum type, const QByteArray& source)
{
    GLuint shader = glCreateShader(type);
    const GLchar* text = source.constData();
    const GLint length = source.size();
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    return shader;
}

bool Compiled(GLuint shader)
{
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

// Maps -1 to 0, 0 to 127 (127.5 cut down) and 1 to 255. The input must stay within -1 to 1 to fit
// the byte.
unsigned char ToByte(float coordinate)
{
    return static_cast<unsigned char>(int((coordinate * 0.5f + 0.5f) * 255.0f));
}

} // namespace

GLuint LoadShaderProgram(const QString& name, const QByteArray& header)
{
    const QByteArray vertexSource = ShaderSource(name, "vertex", header);
    const QByteArray fragmentSource = ShaderSource(name, "fragment", header);

    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    if (!Compiled(vertex)) {
        AppLogger()->Error(QStringLiteral("Error in %1 vertex shader compilation:\n").arg(name) +
                           InfoLog(vertex, false));
        // Deleted only after InfoLog has read the message from it.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!Compiled(fragment)) {
        AppLogger()->Error(QStringLiteral("Error in %1 fragment shader compilation:\n").arg(name) +
                           InfoLog(fragment, false));
        glDeleteShader(fragment);
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    // An attached shader is only marked for deletion and lives until the program goes. That is why
    // a failed link below needs to delete just the program.
    glDeleteShader(vertex);
    glAttachShader(program, fragment);
    glDeleteShader(fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        AppLogger()->Error(QStringLiteral("Error in %1 program link:\n").arg(name) + InfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint CreateNoiseTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (!texture) {
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering and repeat let the small pattern tile over a surface with each random
    // value intact, not averaged with its neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A negative size counts as 0 and gives a texture without texels.
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    std::vector<unsigned char> texels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        unsigned char* row = texels.data() + size_t(y) * size_t(w) * 4;
        // One draw opens the row; each texel takes three more and the next texel's first.
        unsigned char first = static_cast<unsigned char>(std::rand() & 0xff);
        for (int x = 0; x < w; ++x) {
            unsigned char* texel = row + size_t(x) * 4;
            texel[0] = first;
            texel[1] = static_cast<unsigned char>(std::rand() & 0xff);
            texel[2] = static_cast<unsigned char>(std::rand() & 0xff);
            texel[3] = static_cast<unsigned char>(std::rand() & 0xff);
            // The draw after the last texel is discarded, so a row of 4 texels takes 1 + 4 * 4 =
            // 17 numbers. Changing this shifts every later value of the rand sequence.
            first = static_cast<unsigned char>(std::rand() & 0xff);
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Each texel carries two random disc offsets, so samples * samples / 2 layers give samples *
// samples offsets per column: 8 samples make 32 layers and 64 offsets.
GLuint CreateJitterTexture(int size, int samples)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    // Binding to the 3D target raises an error where it is unknown, which is how missing support
    // is noticed; the result is then 0.
    if (glGetError() != GL_NO_ERROR) {
        AppLogger()->Warning(
            QStringLiteral("Unable to create Jitter texture: 3D textures are not supported"));
        return 0;
    }
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    const int side = size > 0 ? size : 0;
    const int depth = samples * samples / 2;
    std::vector<unsigned char> texels(size_t(side) * size_t(side) * size_t(depth > 0 ? depth : 0) * 4);
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            for (int z = 0; z < depth; ++z) {
                TVec2<float> d1, d2;
                RandomInDisc(d1);
                RandomInDisc(d2);
                // x runs fastest, then y, then z, as glTexImage3D expects. With side 32, the texel
                // x = 1, y = 2, z = 3 is number (3 * 32 + 2) * 32 + 1 = 3137 and starts at byte
                // 12548.
                unsigned char* texel = texels.data() + ((size_t(z) * side + y) * side + x) * 4;
                // The upload is in BGRA order, so a shader finds the first offset in blue and
                // green and the second in red and alpha, and has to scale 0 to 1 back to -1 to 1.
                texel[0] = ToByte(d1.x);
                texel[1] = ToByte(d1.y);
                texel[2] = ToByte(d2.x);
                texel[3] = ToByte(d2.y);
            }
        }
    }
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, side, side, depth, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_3D, 0);
    return texture;
}

// Maps x to 2x - 1 and y to 1 - 2y: (0, 0) is the top left corner, (1, 1) the bottom right. Both
// matrices are overwritten without being saved, so later fixed-function drawing must load its own.
void SetupScreenOrtho()
{
    static const GLfloat screen[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2, 0, -1, 1, -1, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(screen);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A zero texture returns before any state changes. Otherwise the depth test is on afterwards,
// whatever it was before, and the blending chosen here stays set.
void DrawScreenQuad(GLuint texture, int blend, float r, float g, float b, float a, float x0, float y0,
                    float x1, float y1, float u0, float v0, float u1, float v1)
{
    if (!texture) {
        return;
    }
    SetupScreenOrtho();
    glDisable(GL_DEPTH_TEST);
    switch (blend) {
    case SCREEN_QUAD_OPAQUE:
        glDisable(GL_BLEND);
        break;
    case SCREEN_QUAD_ALPHA:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case SCREEN_QUAD_MULTIPLY:
        glEnable(GL_BLEND);
        // The target is multiplied by the source: 0.8 under a texel of 0.5 becomes 0.4, and white
        // leaves it unchanged.
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        break;
    // Any other value keeps the blending the caller has set up.
    default:
        break;
    }
    // The texture is multiplied by the colour given below, so (1, 1, 1, 1) shows it unchanged and
    // a smaller alpha fades it in the alpha mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

} // namespace vistagl
