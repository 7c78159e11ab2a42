// Free ports and listening checks on 127.0.0.1 for tests that start servers.
// The bodies use the Linux socket API and live in their own file, so that
// no file mixes it with the platform's socket headers.
#pragma once

namespace tavuro_test {

// A port that nothing listens on right now (the kernel's choice), or 0.
int FreeLoopbackPort();
// Whether a TCP connection to 127.0.0.1:port is accepted.
bool LoopbackPortAccepts(int port);

} // namespace tavuro_test
