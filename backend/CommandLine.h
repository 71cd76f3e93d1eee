#pragma once
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace backend {

// What the command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Fail };
    Action action = Action::Run;
    BackendOptions options;
    bool quiet = false;
    // The reason of Fail.
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace backend
