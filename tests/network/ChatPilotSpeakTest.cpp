#include <gtest/gtest.h>

#include "game/network/ChatPilotSpeak.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using Command = ChatPilotSpeak::SpeakCommand;

class ChatPilotSpeakTest : public engine::test::EngineTest {};

// Until the call-outs are played, a request that would be heard is logged, one line each; the others say nothing.
TEST_F(ChatPilotSpeakTest, ACallOutIsLoggedOnlyWhenItWouldBeHeard) {
    ChatPilotSpeak::SendSpeakCommand(false, 1, Command::FOX2, false, "");
    ChatPilotSpeak::SendSpeakCommand(false, 2, Command::SPLASH1, true, "Bandit 1");
    ChatPilotSpeak::SendSpeakCommand(true, 1, Command::FOX1, false, "");  // a copy's launch: the owner speaks
    ChatPilotSpeak::SendSpeakCommand(false, 1, Command::NONE, false, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ChatPilotSpeak"), 2) << log.Dump();
    EXPECT_TRUE(log.Contains("FOX2 from team 1"));
    EXPECT_TRUE(log.Contains("SPLASH1 from team 2 (AI Bandit 1)"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace sortie
