#include "render/FramebufferCopy.hpp"

#include "core/Debug.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <cstdlib>
#include <string>

namespace
{

template <typename Function>
Function lookUp(const std::string& name)
{
    return reinterpret_cast<Function>(sf::Context::getFunction(name.c_str()));
}

template <typename Functions>
Functions lookUpFunctions(const std::string& suffix)
{
    Functions functions;
    functions.genFramebuffers = lookUp<decltype(functions.genFramebuffers)>("glGenFramebuffers" + suffix);
    functions.bindFramebuffer = lookUp<decltype(functions.bindFramebuffer)>("glBindFramebuffer" + suffix);
    functions.framebufferTexture2D =
        lookUp<decltype(functions.framebufferTexture2D)>("glFramebufferTexture2D" + suffix);
    functions.checkFramebufferStatus =
        lookUp<decltype(functions.checkFramebufferStatus)>("glCheckFramebufferStatus" + suffix);
    functions.blitFramebuffer = lookUp<decltype(functions.blitFramebuffer)>("glBlitFramebuffer" + suffix);
    return functions;
}

// The major version of the active context, 0 when it does not say.
int majorVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? std::atoi(version) : 0;
}

// What the active context offers: the core functions where it promises them
// (GL 3.0 or GL_ARB_framebuffer_object), else the EXT ones, which take the
// same arguments, else nothing (every pointer null).
template <typename Functions>
Functions functionsOfActiveContext()
{
    if (majorVersion() >= 3 || sf::Context::isExtensionAvailable("GL_ARB_framebuffer_object"))
        return lookUpFunctions<Functions>("");
    if (sf::Context::isExtensionAvailable("GL_EXT_framebuffer_object") &&
        sf::Context::isExtensionAvailable("GL_EXT_framebuffer_blit"))
        return lookUpFunctions<Functions>("EXT");
    return Functions();
}

void clearErrors()
{
    // Bounded: a lost context may report an error forever.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

} // namespace

bool FramebufferCopy::Functions::complete() const
{
    return genFramebuffers && bindFramebuffer && framebufferTexture2D && checkFramebufferStatus && blitFramebuffer;
}

bool FramebufferCopy::checkContext(ContextState& state)
{
    state.checked = true;
    state.functions = functionsOfActiveContext<Functions>();
    const Functions& functions = state.functions;
    if (!functions.complete())
    {
        Debug::log<FramebufferCopy>("The graphics driver has no framebuffer blit: the background is drawn as a "
                                    "picture",
                                    LogLevel::Info);
        return false;
    }
    // A multisampled target cannot take a blit from a plain picture.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers != 0)
        return false;
    functions.genFramebuffers(1, &state.readFramebuffer);
    return state.readFramebuffer != 0;
}

bool FramebufferCopy::copy(const sf::RenderTexture& picture, sf::RenderTarget& target, const sf::IntRect& area)
{
    if (picture.getSize() != target.getSize() || !target.setActive(true))
        return false;
    ContextState& state = contexts[sf::Context::getActiveContextId()];
    if (!state.checked)
        state.usable = checkContext(state);
    if (!state.usable)
        return false;
    const Functions& functions = state.functions;

    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    // Attached every time: a texture made again may carry the name of one
    // that was let go.
    functions.bindFramebuffer(GL_READ_FRAMEBUFFER, state.readFramebuffer);
    functions.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   picture.getTexture().getNativeHandle(), 0);
    if (functions.checkFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        functions.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
        return false;
    }

    // Both framebuffers count rows from the bottom, so the picture's rows
    // land on the same rows of the target.
    const GLint left = area.left;
    const GLint bottom = static_cast<GLint>(picture.getSize().y) - (area.top + area.height);
    const GLint right = left + area.width;
    const GLint top = bottom + area.height;
    if (!state.blitVerified)
        clearErrors();
    functions.blitFramebuffer(left, bottom, right, top, left, bottom, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bool copied = true;
    if (!state.blitVerified)
    {
        copied = glGetError() == GL_NO_ERROR;
        state.blitVerified = copied;
        state.usable = copied;
        if (!copied)
            Debug::log<FramebufferCopy>("The graphics driver refused a framebuffer blit: the background is "
                                        "drawn as a picture",
                                        LogLevel::Warning);
    }
    // The target reads from its own framebuffer again.
    functions.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    blitCount += copied;
    return copied;
}
