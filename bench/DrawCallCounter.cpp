#include "DrawCallCounter.hpp"

#include <SFML/OpenGL.hpp>

#include <dlfcn.h>

#include <atomic>

namespace
{
std::atomic<unsigned long> drawCalls{0};
} // namespace

unsigned long DrawCallCounter::count()
{
    return drawCalls.load();
}

// SFML draws everything with glDrawArrays; a definition in the executable
// comes before the one in the GL library for every library that calls it.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    static DrawArrays next = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    ++drawCalls;
    next(mode, first, count);
}
