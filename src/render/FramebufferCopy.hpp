#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <map>

namespace sf
{
class RenderTarget;
class RenderTexture;
} // namespace sf

// Copies a render texture onto a target of the same size, pixel for pixel,
// with the driver's framebuffer blit: on a software renderer that costs a
// fraction of drawing the same picture as a textured quad.
//
// The blit is used only where the driver promises it: framebuffer objects
// and blits among the context's extensions (or core since GL 3.0), a
// framebuffer of the picture that the driver calls complete, a target that is
// not multisampled, and a first blit that raised no error. Each GL context is
// asked once; where any of this fails, copy() says so and the caller draws
// the picture instead.
class FramebufferCopy
{
public:
    // Copies the area (in pixels from the top left) of the picture onto the
    // same pixels of the target, which must be as large, and leaves the
    // target active, as drawing to it would. False when the target's context
    // cannot blit: nothing was copied.
    bool copy(const sf::RenderTexture& picture, sf::RenderTarget& target, const sf::IntRect& area);

    // The number of copies made by blitting, for tests and benchmarks.
    unsigned long blits() const { return blitCount; }

private:
    // The entry points of framebuffer objects and blits, in GL's own types.
    struct Functions
    {
        void (*genFramebuffers)(int, unsigned*) = nullptr;
        void (*bindFramebuffer)(unsigned, unsigned) = nullptr;
        void (*framebufferTexture2D)(unsigned, unsigned, unsigned, unsigned, int) = nullptr;
        unsigned (*checkFramebufferStatus)(unsigned) = nullptr;
        void (*blitFramebuffer)(int, int, int, int, int, int, int, int, unsigned, unsigned) = nullptr;

        bool complete() const;
    };

    // What one GL context can do, and its framebuffer for reading pictures
    // (framebuffers are never shared between contexts).
    struct ContextState
    {
        Functions functions;
        bool checked = false;
        bool usable = false;
        bool blitVerified = false;
        unsigned readFramebuffer = 0;
    };

    bool checkContext(ContextState& state);

    std::map<sf::Uint64, ContextState> contexts;
    unsigned long blitCount = 0;
};
