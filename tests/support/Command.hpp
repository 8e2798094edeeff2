#pragma once

#include <string>
#include <vector>

struct CommandResult
{
    // The exit status, or -1 when the command could not run or was killed.
    int status = -1;
    std::string output;
};

// Runs a program (looked up in PATH) with the given arguments and the extra
// environment entries ("NAME=value"), waits for it and returns what it wrote
// on its standard output. Its standard error is discarded.
CommandResult runCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {});

// The current environment with the given "NAME=value" entries replacing or
// adding to it, ready for execve.
std::vector<std::string> environmentWith(const std::vector<std::string>& extraEnvironment);
