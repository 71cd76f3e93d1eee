// hangar-merge-backend: the development back-end (see CommandLine::Usage and docs/backend.md).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>

#include "backend/Backend.h"
#include "backend/CommandLine.h"
#include "backend/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto command = backend::CommandLine::Parse(args);
    if (command.action == backend::CommandLine::Action::Help) {
        std::cout << backend::CommandLine::Usage();
        return 0;
    }
    if (command.action == backend::CommandLine::Action::Fail) {
        std::cerr << "hangar-merge-backend: " << command.error << "\n" << backend::CommandLine::Usage();
        return 2;
    }
    backend::Log::SetQuiet(command.quiet);
    // SIGINT and SIGTERM are taken by sigwait below, so every thread started from here blocks them;
    // a peer that closes early must not kill the process with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    auto server = backend::Backend::Start(command.options, error);
    if (!server) {
        backend::Log::Error(error);
        return 1;
    }
    std::cout << "ready " << server->Url() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    backend::Log::Info(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    server->Stop();
    server.reset();
    backend::Log::Info("stopped");
    return 0;
}
