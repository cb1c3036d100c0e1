#include "game/cli/DriveOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

DriveOutput::DriveOutput(std::ostream& out) : m_out(out) {
    if (&out != &std::cout)
        return;
    std::cout.flush();
    std::fflush(stdout);
    // A reader that stops reading must not kill the game before it has saved.
    std::signal(SIGPIPE, SIG_IGN);
    m_fd = ::dup(STDOUT_FILENO);
    if (m_fd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1; // answers share standard output then
    }
}

DriveOutput::~DriveOutput() {
    if (m_fd < 0)
        return;
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(m_fd, STDOUT_FILENO);
    ::close(m_fd);
}

void DriveOutput::Write(const std::string& line) {
    if (m_fd < 0) {
        m_out << line << '\n';
        m_out.flush();
        return;
    }
    const std::string text = line + '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the reader has gone; the game goes on to the end of its input
        done += static_cast<std::size_t>(n);
    }
}
