// Loaded with LD_PRELOAD into any build of the game or its benchmarks, old or
// new alike: counts the OpenGL draw calls and the buffer swaps, and at exit
// writes the draw calls per frame to standard error. The real calls go on
// to the driver unchanged.
#include <GL/gl.h>
#include <GL/glx.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<unsigned long> drawCalls{0};
std::atomic<unsigned long> swaps{0};

template <class Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Report
{
    ~Report()
    {
        const unsigned long frames = swaps.load();
        std::fprintf(stderr, "draw calls: %lu in %lu frames, %.2f per frame\n", drawCalls.load(), frames,
                     frames ? static_cast<double>(drawCalls.load()) / static_cast<double>(frames) : 0.0);
    }
} report;
} // namespace

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++drawCalls;
    real(mode, first, count);
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static auto real = next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++drawCalls;
    real(mode, count, type, indices);
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static auto real = next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    ++swaps;
    real(display, drawable);
}
