/*
 * Plays sources in a stepped world and checks playhead times, playing flags and computed volumes,
 * so no test depends on audible output. A step is 1/60 s, which turns the frame counts into
 * seconds. Pause and volume of the listener are static and act on sources from outside, so the
 * tests that change them set them back before going on. Mixers are parsed from JSON, then either
 * queried directly or registered with the world's AudioSystem, where a source reaches a group by
 * path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

class AudioTest : public EngineTest {
protected:
    // The object is made inactive and switched on last, so that the clip and playOnAwake are
    // already in place when the source wakes; otherwise it would wake with neither set.
    AudioSource* MakeSource(AudioClipRef clip, bool playOnAwake = false) {
        GameObject* go = Make("Speaker", nullptr, false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
};

TEST_F(AudioTest, OneShotsOverlapAndEachEndsAfterItsLength) {
    // With no main clip, isPlaying can be true below only because of the one-shots.
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(AudioClip::Create("Click", 0.5f));
    Step(15);  // 0.25 s
    s->PlayOneShot(AudioClip::Create("Bang", 0.5f), 0.8f);
    EXPECT_EQ(s->activeOneShots(), 2);
    EXPECT_TRUE(s->isPlaying());
    // The second shot has had 16 of its 30 frames by now. Each check stands one frame past an end,
    // so rounding in the summed steps cannot decide it.
    Step(16);  // 0.5167 s: the first has ended
    EXPECT_EQ(s->activeOneShots(), 1);
    Step(15);  // 0.7667 s: both have
    EXPECT_EQ(s->activeOneShots(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MainClipEndsOrLoopsWithPitchAndIgnoresTimeScale) {
    struct Case {
        bool loop;
        float pitch;
        int frames;
        bool playing;
        float time;
    };
    // Expected time is frames / 60 * pitch. Looping, 75 frames give 1.25 s, which wraps to 0.25;
    // at pitch 2, 30 frames use up the whole second, and a clip that has ended reads 0.
    const Case cases[] = {{false, 1.0f, 30, true, 0.5f},
                          {false, 1.0f, 61, false, 0.0f},
                          {true, 1.0f, 75, true, 0.25f},
                          {false, 2.0f, 30, false, 0.0f},
                          {false, 0.5f, 60, true, 0.5f}};
    world.SetTimeScale(0.0f);  // a paused game still plays its sounds
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(AudioClip::Create("Loop", 1.0f));
        s->loop = c.loop;
        s->pitch = c.pitch;
        s->Play();
        Step(c.frames);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.frames << " frames, pitch " << c.pitch;
        EXPECT_NEAR(s->time(), c.time, 1e-3f) << c.frames << " frames, pitch " << c.pitch;
        // Each case gets a source of its own, removed before the next one starts stepping.
        world.DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, PauseHoldsTimeAndStopRewinds) {
    AudioSource* s = MakeSource(AudioClip::Create("Engine", 10.0f), true);
    EXPECT_TRUE(s->isPlaying());  // played on awake
    Step(60);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Step(60);
    // Still the 1 s from before the pause; the 60 paused frames add nothing.
    EXPECT_NEAR(s->time(), 1.0f, 1e-3f);
    s->UnPause();
    Step(30);
    EXPECT_NEAR(s->time(), 1.5f, 1e-3f);
    s->Stop();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // Stop left the source silent, so the playing seen below comes from enabling it again:
    // playOnAwake acts on that too, not just on the first activation.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, DelayedPlayStartsLaterAndTimeCanBeSet) {
    AudioSource* s = MakeSource(AudioClip::Create("Warning", 2.0f));
    s->PlayDelayed(0.5f);
    Step(30);
    // The 30 frames are spent on the 0.5 s delay, and the playhead moves only in the next 30.
    EXPECT_NEAR(s->time(), 0.0f, 1e-4f);  // still waiting
    Step(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->SetTime(5.0f);  // clamped to the clip
    EXPECT_FLOAT_EQ(s->time(), 2.0f);
    s->SetTime(1.0f);
    // One second at 44100 Hz, the rate of a clip created without naming one.
    EXPECT_EQ(s->timeSamples(), 44100);
}

TEST_F(AudioTest, ListenerPauseStopsAllButSourcesThatIgnoreIt) {
    Make("Ears")->AddComponent<AudioListener>();
    AudioSource* game = MakeSource(AudioClip::Create("Gun", 5.0f));
    AudioSource* menu = MakeSource(AudioClip::Create("Music", 5.0f));
    menu->ignoreListenerPause = true;
    game->Play();
    menu->Play();
    AudioListener::SetPause(true);
    Step(60);
    EXPECT_FLOAT_EQ(game->time(), 0.0f);
    EXPECT_NEAR(menu->time(), 1.0f, 1e-3f);
    AudioListener::SetPause(false);
    Step(60);
    // The source resumes without another Play, and the paused second is not made up: it reads 1 s,
    // not 2.
    EXPECT_NEAR(game->time(), 1.0f, 1e-3f);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioTest, VolumeThroughMuteListenerGroupAndDistance) {
    GameObject* ears = Make("Ears");
    ears->AddComponent<AudioListener>();
    auto mixer = AudioMixer::Parse(nlohmann::json::parse(R"({"parameters": {"MasterVolume": 0, "SFXVolume": -6},
        "groups": [{"name": "Master", "volume": "MasterVolume"}, {"name": "SFX", "parent": "Master",
                   "volume": "SFXVolume"}]})"),
                                   "Main", nullptr);
    ASSERT_NE(mixer, nullptr);
    AudioSystem::Of(world).AddMixer(std::move(mixer));
    AudioSource* s = MakeSource(AudioClip::Create("Jet", 1.0f));
    // The path starts with the name the mixer was parsed under, followed by the groups from the
    // root down.
    s->output = "Main/Master/SFX";
    ASSERT_NE(s->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(s->outputAudioMixerGroup()->name(), "SFX");
    s->volume = 0.8f;
    // Gains multiply: -6 dB is 10^(-6/20) = 0.501187, and Master at 0 dB contributes a factor of
    // 1.
    EXPECT_NEAR(s->effectiveVolume(), 0.8f * 0.501187f, 1e-4f);
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(s->effectiveVolume(), 0.4f * 0.501187f, 1e-4f);
    // Listener and group go back to a gain of 1, leaving distance as the only factor besides the
    // source's own 0.8.
    AudioListener::SetVolume(1.0f);
    AudioSystem::Of(world).GetMixer("Main")->SetFloat("SFXVolume", 0.0f);
    s->spatialBlend = 1.0f;
    s->minDistance = 10.0f;
    s->transform()->SetPosition({40.0f, 0.0f, 0.0f});
    // The source is 40 from the listener at the origin, so 10 / 40 = 0.25.
    EXPECT_NEAR(s->effectiveVolume(), 0.8f * 0.25f, 1e-4f);  // logarithmic: min / distance
    s->rolloffMode = AudioRolloffMode::Linear;
    s->maxDistance = 70.0f;
    // Linear falls from 1 at minDistance to 0 at maxDistance: (70 - 40) / (70 - 10) = 0.5.
    EXPECT_NEAR(s->effectiveVolume(), 0.8f * 0.5f, 1e-4f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
}

TEST(AudioMixerTests, DecibelParametersRoundTripAndReset) {
    std::string error;
    auto m = AudioMixer::Parse(nlohmann::json::parse(R"({"parameters": {"Music": -10},
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": "Music"}]})"),
                               "Mix", &error);
    ASSERT_NE(m, nullptr) << error;
    float v = 0.0f;
    for (float dB : {-80.0f, -20.0f, -0.5f, 0.0f, 6.0f}) {
        EXPECT_TRUE(m->SetFloat("Music", dB));
        EXPECT_TRUE(m->GetFloat("Music", v));
        EXPECT_FLOAT_EQ(v, dB);
    }
    // The loop ended on 6 dB, and 10^(6/20) = 1.99526; a group may amplify. Master names no volume
    // parameter and changes nothing.
    EXPECT_NEAR(m->FindGroup("Music")->linearVolume(), 1.99526f, 1e-4f);
    // Clearing brings back the -10 given in the JSON, not 0 dB.
    EXPECT_TRUE(m->ClearFloat("Music"));
    EXPECT_TRUE(m->GetFloat("Music", v));
    EXPECT_FLOAT_EQ(v, -10.0f);
    // An unknown name is refused, not added as a new parameter.
    EXPECT_FALSE(m->SetFloat("Nope", 1.0f));
    EXPECT_FALSE(m->GetFloat("Nope", v));
    // Matching goes by path, so Master's child counts as well as Master itself.
    EXPECT_EQ(m->FindMatchingGroups("Master").size(), 2u);
    EXPECT_EQ(m->FindGroup("Master/Music"), m->FindGroup("Music"));
    // -80 dB is the floor and means true silence, where the bare formula would give 0.0001. The
    // reverse conversion maps 0 to -80 instead of minus infinity.
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(-80.0f), 0.0f);
    EXPECT_NEAR(AudioMixer::LinearToDecibels(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibels(0.0f), -80.0f);

    // Groups are resolved in listed order, so a parent has to come before its children; failure is
    // a null mixer plus a message.
    EXPECT_EQ(AudioMixer::Parse(nlohmann::json::parse(R"({"groups": [{"name": "A", "parent": "B"}]})"), "Bad", &error),
              nullptr);
    EXPECT_NE(error.find("no earlier group 'B'"), std::string::npos) << error;
}

TEST_F(AudioTest, ClipAtPointCleansUpAfterItself) {
    AudioSource::PlayClipAtPoint(AudioClip::Create("Boom", 0.2f), {1.0f, 2.0f, 3.0f});
    ASSERT_NE(world.Find("One shot audio"), nullptr);
    // The clip lasts 12 frames, which leaves 8 for its temporary object to be removed.
    Step(20);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST_F(AudioTest, ClipsAndMixersComeFromContent) {
    std::random_device rd;
    // The random suffix keeps runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("sortie-audio-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete before Install is called.
    std::ofstream(folder / "Sounds.json") << R"({"kind": "assets", "assets": {
        "Afterburner": {"length": 3.5, "frequency": 22050},
        "GameMixer": {"parameters": {"Effects": -3}, "groups": [{"name": "Effects", "volume": "Effects"}]}}})";
    std::ofstream(folder / "Engine.json") << R"({"kind": "prefab", "object": {"name": "Engine", "components": [
        {"type": "AudioSource", "clip": "Afterburner", "loop": true, "pitch": 1.2, "output": "GameMixer/Effects",
         "rolloffMode": "Linear"}]}})";
    ContentLibrary::Install(world, folder);
    GameObject* engine = Instantiate(Resources::Load("Engine"));
    ASSERT_NE(engine, nullptr);
    auto* s = engine->GetComponent<AudioSource>();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name, "Afterburner");
    EXPECT_FLOAT_EQ(s->clip->length, 3.5f);
    // 3.5 s * 22050 Hz = 77175.
    EXPECT_EQ(s->clip->samples(), 77175);
    // Nothing called Play and the prefab does not mention playOnAwake, so a loaded source starts
    // by default.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    // The group's -3 dB is the only gain left: volume stays at its default, and choosing Linear
    // rolloff has no effect on the result here.
    EXPECT_NEAR(s->effectiveVolume(), AudioMixer::DecibelsToLinear(-3.0f), 1e-5f);
    EXPECT_NE(AudioClip::Load("Afterburner"), nullptr);
    EXPECT_EQ(AudioClip::Load("Silence"), nullptr);
    EXPECT_TRUE(log.Contains("no clip asset named 'Silence'"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sortie::engine::test
