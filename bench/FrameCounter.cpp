// Preloaded into a game of any build (LD_PRELOAD), counts what reaches the
// graphics driver: every buffer swap is a frame shown, every glDrawArrays a
// draw call. Once a second, at a swap, it appends one line of running totals
// to the file named by OSTREL_FRAME_COUNTS:
//   <monotonic ms> <frames> <draw calls> <process CPU us>
// The process CPU (user and system, every thread: the software renderer's
// too) comes from getrusage. The game itself is not changed, so a build from
// before any of this can be measured the same way.

#include <GL/gl.h>
#include <GL/glx.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

unsigned long frames = 0;
unsigned long drawCalls = 0;
long long lastReportMs = -1;

long long monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long long processCpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 +
           usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void reportNow(long long nowMs)
{
    const char* path = std::getenv("OSTREL_FRAME_COUNTS");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a"))
    {
        std::fprintf(file, "%lld %lu %lu %lld\n", nowMs, frames, drawCalls, processCpuUs());
        std::fclose(file);
    }
}

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static SwapBuffers next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    next(display, drawable);
    ++frames;
    const long long nowMs = monotonicMs();
    if (lastReportMs < 0 || nowMs - lastReportMs >= 1000)
    {
        lastReportMs = nowMs;
        reportNow(nowMs);
    }
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    static DrawArrays next = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    ++drawCalls;
    next(mode, first, count);
}
