/*
 * Packs packets back to back into one batch and takes such a batch apart again. Append and Split
 * share one framing, a length written low 7 bits first with the high bit set while more bytes
 * follow, and Overhead gives its size, so the three must change together.
 */
#include "engine/net/UdpBatch.h"

namespace sortie::engine {

std::size_t UdpBatch::Overhead(std::size_t n) {
    std::size_t bytes = 1;
    for (; n >= 0x80; n >>= 7)
        ++bytes;
    return bytes;
}

void UdpBatch::Append(protocol::Bytes& batch, const protocol::Bytes& packet) {
    std::size_t n = packet.size();
    // For 300 bytes the loop writes 0xAC (44 plus the high bit) and the line after it 0x02; Split
    // reads back 44 + (2 << 7) = 300.
    for (; n >= 0x80; n >>= 7)
        batch.push_back(static_cast<std::uint8_t>(n | 0x80));
    batch.push_back(static_cast<std::uint8_t>(n));
    batch.insert(batch.end(), packet.begin(), packet.end());
}

bool UdpBatch::Split(const std::uint8_t* data, std::size_t size, std::size_t limit, std::vector<protocol::Bytes>& out,
                     std::string* error) {
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t at = pos;
        std::size_t n = 0;
        int shift = 0;
        for (;;) {
            // A length may take five bytes at most, at shifts 0 to 28.
            if (pos >= size || shift > 28) {
                if (error) *error = "a packet length that runs past the batch at byte " + std::to_string(at);
                return false;
            }
            const std::uint8_t b = data[pos++];
            n |= static_cast<std::size_t>(b & 0x7f) << shift;
            shift += 7;
            if (!(b & 0x80)) break;
        }
        // pos never passes size here, so size - pos cannot wrap, whereas pos + n might.
        if (n == 0 || n > limit || n > size - pos) {
            if (error)
                *error = "a packet of " + std::to_string(n) + " bytes at byte " + std::to_string(at) +
                         (n > limit ? " is longer than the limit of " + std::to_string(limit)
                          : n == 0  ? " is empty"
                                    : " runs past the batch of " + std::to_string(size));
            return false;
        }
        out.emplace_back(data + pos, data + pos + n);
        pos += n;
    }
    return true;
}

}  // namespace sortie::engine
