#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

/** The key=value lines of the test server's server.info named by
    MOSTREL_TEST_DB_INFO (host, port, user, password, socket); empty when the
    variable is not set. Header-only: each benchmark is one program. */
inline std::map<std::string, std::string> readBenchServerInfo()
{
    std::map<std::string, std::string> info;
    const char* path = std::getenv ("MOSTREL_TEST_DB_INFO");
    if (path == nullptr)
        return info;
    std::ifstream in (path);
    std::string line;
    while (std::getline (in, line))
        if (auto eq = line.find ('='); eq != std::string::npos)
            info[line.substr (0, eq)] = line.substr (eq + 1);
    return info;
}
