#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "DescriptorLimit.h"
#include "RoomServer.h"
#include "ServerConfig.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = roomserver::ServerConfigParser::Parse(args);
    if (parsed.m_bHelp) {
        std::cout << roomserver::ServerConfigParser::HelpText();
        return 0;
    }
    if (!parsed.m_strError.empty()) {
        std::cerr << "napoleon-roomserver: " << parsed.m_strError << "\n(see --help)\n";
        return 2;
    }
    // Block the stop signals before any thread starts so that only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    if (!roomserver::EnsureDescriptorLimit(parsed.m_Config.m_nMaxConnections, error)) {
        std::cerr << "napoleon-roomserver: " << error << "\n";
        return 1;
    }
    roomserver::RoomServer server(parsed.m_Config);
    if (!server.Start(error)) {
        std::cerr << "napoleon-roomserver: " << error << "\n";
        return 1;
    }
    int received = 0;
    sigwait(&signals, &received);
    // Through the server's own log: a direct write could block on a stderr nobody reads.
    server.LogInfo(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    server.Stop();
    return 0;
}
