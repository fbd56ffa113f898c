/*
 * Hands each call straight to the server under the connection number it gave at Open; 0 means no
 * line is open, and Send and Close then do nothing.
 */
#include "engine/net/NetTransport.h"

#include "engine/net/RoomServer.h"

namespace sortie::engine {

bool InProcessTransport::Open(OnPacket onPacket) {
    if (!server_) return false;
    // A second Open ends the earlier connection first, while its number is still known.
    if (connection_) Close();
    connection_ = server_->Accept(std::move(onPacket));
    return true;
}

void InProcessTransport::Send(const protocol::Bytes& packet) {
    if (server_ && connection_) server_->Receive(connection_, packet);
}

bool InProcessTransport::HearsNoOne(const protocol::Stream& stream, std::size_t bytes) const {
    return server_ && connection_ && server_->HearsNoOne(connection_, stream, bytes);
}

void InProcessTransport::Close() {
    if (server_ && connection_) server_->Close(connection_);
    connection_ = 0;
}

}  // namespace sortie::engine
