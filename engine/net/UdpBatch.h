#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"

namespace sortie::engine {

// Several protocol packets in one datagram of the socket transport: each as its length (a variable-length number,
// 7 bits a byte) followed by its bytes. The thirty records a client hears from the others in one send interval
// then share one datagram header instead of paying one each.
class UdpBatch {
public:
    // Bytes that framing adds to a packet of n bytes.
    static std::size_t Overhead(std::size_t n);
    static void Append(protocol::Bytes& batch, const protocol::Bytes& packet);
    // The packets of a batch, in order; false (out holds those read before) when a length runs past the end or
    // is longer than limit, with the place in error.
    static bool Split(const std::uint8_t* data, std::size_t size, std::size_t limit, std::vector<protocol::Bytes>& out,
                      std::string* error = nullptr);
};

}  // namespace sortie::engine
