/*
 * Starts a program with fork and exec and gathers what it prints through a pipe. The child gets
 * its full environment from environmentWith; the parent reads until the pipe reports its end and
 * only then reaps the child, so output larger than the pipe can hold does not block both sides.
 */
#include "support/Command.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

std::vector<std::string> environmentWith(const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        // Names are compared up to the first '=', so an extra "DISPLAY=:5" drops an inherited
        // "DISPLAY=:0" and is appended below.
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& extra : extraEnvironment)
        {
            if (extra.substr(0, extra.find('=')) == name)
                replaced = true;
        }
        if (!replaced)
            environment.push_back(text);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    return environment;
}

CommandResult runCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment)
{
    CommandResult result;
    if (arguments.empty())
        return result;

    int pipeEnds[2];
    // Close-on-exec keeps both ends out of the new program; the copy dup2 makes on its standard
    // output does not inherit the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;

    // Everything the child needs is prepared before fork.
    std::vector<std::string> environment = environmentWith(extraEnvironment);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    pid_t child = fork();
    if (child < 0)
    {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    // While the parent held this write end open, read would never return 0 and the loop would not
    // end.
    close(pipeEnds[1]);
    char buffer[4096];
    for (;;)
    {
        ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
        if (count > 0)
            result.output.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}
