/*
 * Registers both probe components and binds six call names to NetProbe methods; the strings must
 * equal those the tests pass to RPC().
 */
#include "engine/core/Register.h"
#include "tests/engine/net/NetTestSupport.h"

using sortie::engine::test::NetProbe;
using sortie::engine::test::NetProbeTail;

SORTIE_REGISTER(NetProbe) {}
SORTIE_REGISTER(NetProbeTail) {}
SORTIE_NET_CALLS(NetProbe) {
    c.Call("RPC_Note", &NetProbe::RPC_Note);
    c.Call("RPC_Ping", &NetProbe::RPC_Ping);
    c.Call("RPC_Sum", &NetProbe::RPC_Sum);
    c.Call("RPC_Vector", &NetProbe::RPC_Vector);
    c.Call("RPC_Damage", &NetProbe::RPC_Damage);
    c.Call("RPC_Claim", &NetProbe::RPC_Claim);
}
