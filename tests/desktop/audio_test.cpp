// The desktop sound service on SDL_mixer, run on SDL's "dummy" audio driver so no device is
// needed. The mixer's own state (channel and music volumes, fading, pausing) is read back
// from SDL_mixer; a wrapper around the real mixer records the calls whose arguments SDL_mixer
// cannot report (fade times, loop counts).

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AudioDevice.h"
#include "JoinedWav.h"
#include "SdlMixer.h"
#include "Wav.h"
#include "platform/audio/MixerSoundService.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::AudioClip;
using platform::MixerSoundService;
using platform::MusicRequest;

// Records the commands the service gives and plays them on SDL_mixer all the same.
class SpyMixer : public platform::audio::SdlMixer {
  public:
    // Arguments of one playMusic call, kept as the service gave them: loops in SDL_mixer's own
    // convention and the fade in milliseconds.
    struct MusicStart {
        int loops;
        int fadeInMs;
    };
    std::vector<MusicStart> musicStarts;
    std::vector<int> musicFadeOuts;
    int musicHalts = 0;
    // Channel numbers in the order the service chose them. The service hands its callers ids, not
    // channels, so this is how a test learns which channel to query in SDL_mixer.
    std::vector<int> channelsStarted;

    // The call is recorded before it is forwarded, so a start that SDL_mixer refuses is still
    // counted, and the real result goes back to the service unchanged.
    bool playMusic(Mix_Music* music, int loops, int fadeInMs) override {
        musicStarts.push_back({loops, fadeInMs});
        return SdlMixer::playMusic(music, loops, fadeInMs);
    }
    void fadeOutMusic(int ms) override {
        musicFadeOuts.push_back(ms);
        SdlMixer::fadeOutMusic(ms);
    }
    void haltMusic() override {
        ++musicHalts;
        SdlMixer::haltMusic();
    }
    bool playChannel(int channel, Mix_Chunk* chunk, int loops) override {
        channelsStarted.push_back(channel);
        return SdlMixer::playChannel(channel, chunk, loops);
    }
};

// A clip long enough (20 s) that nothing ends by itself while a test runs.
synth::Clip tone() {
    // 8000 samples a second times 20 gives 160000 samples. The sine advances 0.2 radians a sample,
    // about 255 Hz, and sample 0 is sin(0) = 0, which the playlist test relies on to find the
    // join.
    synth::Clip clip{8000, std::vector<float>(8000 * 20)};
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = 0.25f * static_cast<float>(std::sin(0.2 * static_cast<double>(i)));
    }
    return clip;
}

// Shared setup for the tests: a private content folder, a captured log and a service built only on
// first use. The delay matters, because a test can still change the audio driver or add files
// before its first call to service() or spy().
class MixerSoundServiceTest : public ::testing::Test {
  protected:
    MixerSoundServiceTest()
        : sink_([this](platform::log::Level level, std::string_view message) {
              // The message arrives as a string_view, so it is copied into a string that can be
              // kept after the call returns.
              logged_.push_back({level, std::string(message)});
          }) {}

    void SetUp() override {
        // Must run before the service is created. The last argument overwrites an existing value,
        // so a driver name left by another test in the same process does not carry over.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id and the test name together keep test processes that run side by side from
        // writing into, or deleting, each other's folders.
        content_ = fs::temp_directory_path() /
                   ("kerbside-audio-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(content_ / "audio");
        const synth::Clip clip = tone();
        for (const char* name : {"tone.wav", "other.wav"}) {
            synth::writeWav(content_ / "audio" / name, clip);
        }
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a test loads it. The file exists but has no WAV header, which makes it fail
        // differently from a missing file.
        std::ofstream(content_ / "audio" / "garbage.wav") << "this is not a sound";
    }

    void TearDown() override {
        // The service goes first, while its files and the log sink still exist. This also destroys
        // the spy it owns, so spy_ must not be used after this point.
        service_.reset();
        std::error_code ignored;
        // The error_code overload reports a failed delete through its argument instead of
        // throwing, so leftovers in the temp folder do not fail a test.
        fs::remove_all(content_, ignored);
    }

    MixerSoundService& service() {
        if (!service_) {
            auto spy = std::make_unique<SpyMixer>();
            // The raw pointer has to be taken before the move, because the service owns the mixer
            // afterwards. It stays valid as long as service_ does.
            spy_ = spy.get();
            service_ = std::make_unique<MixerSoundService>(content_, std::move(spy));
        }
        return *service_;
    }
    SpyMixer& spy() {
        // Creates the service if need be, since spy_ is null until then.
        service();
        return *spy_;
    }
    // Needs at least one sound to have been started, as back() on an empty vector is undefined. It
    // names the newest start only, so tests that follow several sounds read it right after each
    // one.
    int lastChannel() { return spy().channelsStarted.back(); }
    fs::path audioFolder() const { return content_ / "audio"; }

    // The path is relative to the content folder given to the service: "audio/tone.wav" is found
    // at content_/audio/tone.wav.
    static AudioClip clip(const std::string& file) {
        AudioClip c(file);
        c.file = file;
        return c;
    }

    struct Logged {
        platform::log::Level level;
        std::string message;
    };
    // Declared ahead of sink_, whose callback appends here: members are built in order and
    // destroyed in reverse, so the vector outlives the sink.
    std::vector<Logged> logged_;
    AudioClip tone_ = clip("audio/tone.wav");
    // Same samples as tone_ but a different file, so the service treats it as different music.
    AudioClip other_ = clip("audio/other.wav");

  private:
    platform::log::ScopedSink sink_;
    fs::path content_;
    std::unique_ptr<MixerSoundService> service_;
    SpyMixer* spy_ = nullptr;
};

// --- Device -------------------------------------------------------------------------------

// --- Playlists ----------------------------------------------------------------------------

// The tracks' samples back to back, exactly: the join adds no gap and changes no sample.
TEST_F(MixerSoundServiceTest, APlaylistJoinsItsTracksSampleForSample) {
    const std::string dir = audioFolder().string();
    synth::Clip rising{8000, {0.0f, 0.25f, 0.5f}};
    synth::writeWav(dir + "/rising.wav", rising);
    std::string error;
    // The short track stands at both ends, so the join into the tone and the join out of it are
    // both covered.
    const std::vector<std::uint8_t> joined = platform::audio::joinWavs(
        {dir + "/rising.wav", dir + "/tone.wav", dir + "/rising.wav"}, error);
    ASSERT_FALSE(joined.empty()) << error;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // SDL_RWFromConstMem reads from the vector without copying it, so joined must stay alive
    // during the load. The 1 lets SDL close the stream itself, and the buffer it returns has to be
    // released with SDL_FreeWAV.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(joined.data(), static_cast<int>(joined.size())), 1,
                             &spec, &buffer, &bytes),
              nullptr);
    // The samples are 16 bits wide, hence two bytes each. Copying them out gives properly typed
    // storage that remains after SDL's buffer is freed.
    std::vector<std::int16_t> pcm(bytes / 2);
    std::memcpy(pcm.data(), buffer, bytes);
    SDL_FreeWAV(buffer);
    EXPECT_EQ(spec.freq, 8000);
    EXPECT_EQ(spec.channels, 1);
    // 3 + 160000 + 3 = 160006 samples. The exact size rules out a gap of silence, which the zero
    // expected at index 3 could not do alone. It is an ASSERT because the indexing below depends
    // on it.
    ASSERT_EQ(pcm.size(), 3u + tone().samples.size() + 3u);
    // A quarter of 16-bit full scale, 32768 / 4; the last sample, at one half, is 16384.
    EXPECT_EQ(pcm[1], 8192);
    EXPECT_EQ(pcm[3], 0) << "the tone starts right after the first track";
    EXPECT_EQ(pcm[pcm.size() - 1], 16384);

    // 44100 Hz against the tone's 8000 Hz: tracks are not resampled to fit, and the join fails
    // with an empty result and a reason in error.
    synth::writeWav(dir + "/fast.wav", synth::Clip{44100, {0.0f, 0.1f}});
    EXPECT_TRUE(platform::audio::joinWavs({dir + "/tone.wav", dir + "/fast.wav"}, error).empty());
    EXPECT_NE(error.find("differs in format"), std::string::npos) << error;
    EXPECT_TRUE(
        platform::audio::joinWavs({dir + "/tone.wav", dir + "/missing.wav"}, error).empty());
}

TEST_F(MixerSoundServiceTest, MusicWithFollowingTracksPlaysThemAsOneLoopingStream) {
    MusicRequest request;
    // The list holds pointers, so the clips in it must live at least as long as the calls that use
    // the request.
    request.followedBy = {&other_};
    const int id = service().playMusic(&tone_, request);
    EXPECT_NE(id, 0);
    ASSERT_EQ(spy().musicStarts.size(), 1u);
    EXPECT_EQ(spy().musicStarts[0].loops, -1) << "the whole list comes round again";
    EXPECT_EQ(service().playMusic(&tone_, request), id) << "asking again keeps it playing";
    AudioClip missing = clip("audio/missing.wav");
    request.followedBy = {&missing};
    // The first track is fine and is even playing already, yet one bad follower makes the whole
    // request return 0.
    EXPECT_EQ(service().playMusic(&tone_, request), 0) << "a track that cannot load plays nothing";
}

TEST_F(MixerSoundServiceTest, OpensTheDummyDriverWithoutComplaint) {
    // The dummy driver counts as silent although it opened normally, so isSilent() alone does not
    // show that a fallback took place; the empty log does.
    EXPECT_TRUE(service().isSilent());
    EXPECT_TRUE(logged_.empty());
    EXPECT_NE(service().playUI(&tone_, std::nullopt), 0);
}

TEST_F(MixerSoundServiceTest, WithNoAudioDeviceFallsBackToSilenceWithOneLogLine) {
    // Replaces the value from SetUp and has to come before service(), because the driver is opened
    // when the service is constructed.
    setenv("SDL_AUDIODRIVER", "kerbside-no-such-driver", 1);
    MixerSoundService& sound = service();

    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_EQ(logged_[0].level, platform::log::Level::Warning);
    EXPECT_NE(logged_[0].message.find("no audio device"), std::string::npos);
    EXPECT_NE(logged_[0].message.find("silently"), std::string::npos);
    EXPECT_TRUE(sound.isSilent());
    // Everything still works, inaudibly.
    EXPECT_NE(sound.playUI(&tone_, 0.5f), 0);
    // Ids are still non-zero in the fallback, so callers need no special case for a machine
    // without sound.
    EXPECT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);
    EXPECT_TRUE(sound.isMusicPlaying());
    // Still the one line from construction: playing sounds in the fallback logs nothing more.
    EXPECT_EQ(logged_.size(), 1u);
}

TEST_F(MixerSoundServiceTest, ASecondServiceStaysMuteAndLeavesTheFirstPlaying) {
    MixerSoundService& first = service();
    const int music = first.playMusic(&tone_, MusicRequest{});
    ASSERT_NE(music, 0);
    {
        // Built without a spy, so it uses the service's own default mixer. Its refusal is an
        // Error, unlike the Warning for a missing device, and every play request to it returns 0.
        MixerSoundService second(fs::temp_directory_path());
        ASSERT_EQ(logged_.size(), 1u);
        EXPECT_EQ(logged_[0].level, platform::log::Level::Error);
        EXPECT_EQ(second.playUI(&tone_, std::nullopt), 0);
        EXPECT_EQ(second.playMusic(&tone_, MusicRequest{}), 0);
        EXPECT_FALSE(second.isMusicPlaying());
    }
    // The second service has been destroyed by now, and its destructor must not have closed the
    // device or halted the music that belong to the first.
    EXPECT_TRUE(first.isMusicPlaying());
    EXPECT_NE(first.playUI(&tone_, std::nullopt), 0);
}

// --- Clips --------------------------------------------------------------------------------

TEST_F(MixerSoundServiceTest, AClipThatCannotBeLoadedIsLoggedOnceAndPlaysNothing) {
    struct Case {
        const char* file;
        const char* logged;  // what the line names
    };
    // Three ways to fail: the file is not there, it is there but cannot be decoded, and the clip
    // has no path at all.
    const Case cases[] = {
        {"audio/missing.wav", "audio/missing.wav"},
        {"audio/garbage.wav", "audio/garbage.wav"},
        {"", "names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const AudioClip bad = clip(c.file);
        logged_.clear();
        EXPECT_EQ(service().playUI(&bad, std::nullopt), 0);
        // No second line is expected, so UI sounds and effects share the memory of a failed load.
        // Music keeps its own, which is why the log is cleared before the music calls below.
        EXPECT_EQ(service().playEffect(&bad, 1.0f, true), 0);
        ASSERT_EQ(logged_.size(), 1u) << "one line for the file however often it is asked for";
        EXPECT_EQ(logged_[0].level, platform::log::Level::Error);
        EXPECT_NE(logged_[0].message.find(c.logged), std::string::npos) << logged_[0].message;

        logged_.clear();
        EXPECT_EQ(service().playMusic(&bad, MusicRequest{}), 0);
        EXPECT_EQ(service().playMusic(&bad, MusicRequest{}), 0);
        EXPECT_EQ(logged_.size(), 1u) << "music loads separately and is reported once too";
        EXPECT_FALSE(service().isMusicPlaying());
    }
}

TEST_F(MixerSoundServiceTest, NullClipsPlayNothingQuietly) {
    EXPECT_EQ(service().playUI(nullptr, std::nullopt), 0);
    EXPECT_EQ(service().playEffect(nullptr, 1.0f, false), 0);
    EXPECT_EQ(service().playMusic(nullptr, MusicRequest{}), 0);
    EXPECT_TRUE(logged_.empty());
}

// --- Volumes ------------------------------------------------------------------------------

TEST_F(MixerSoundServiceTest, VolumesMultiplyMasterGroupAndRequest) {
    enum class Kind { Ui, Effect, Music };
    struct Case {
        const char* name;
        Kind kind;
        // The first four follow the argument order of setVolumes; the last is the volume of the
        // single sound or piece of music.
        float master, music, sounds, ui, request;
        int mixVolume;  // of 128
    };
    // Each result is master x group x request x 128, rounded. The second row gives 0.8 x 0.5 x 0.5
    // = 0.2, and 25.6 becomes 26. Factors are clamped to 0..1 before they are multiplied: a master
    // of 2 counts as 1 and a request of -1 as 0, so that row is silent.
    const Case cases[] = {
        {"ui full", Kind::Ui, 1.0f, 0.1f, 0.1f, 1.0f, 1.0f, 128},
        {"ui master x ui x request", Kind::Ui, 0.8f, 1.0f, 1.0f, 0.5f, 0.5f, 26},
        {"ui ignores other groups", Kind::Ui, 1.0f, 0.0f, 0.0f, 0.25f, 1.0f, 32},
        {"effect master x sounds x request", Kind::Effect, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 16},
        {"effect ignores ui", Kind::Effect, 1.0f, 1.0f, 0.75f, 0.0f, 1.0f, 96},
        {"music master x music x request", Kind::Music, 0.5f, 0.5f, 1.0f, 1.0f, 0.5f, 16},
        {"music ignores sounds", Kind::Music, 1.0f, 0.75f, 0.0f, 0.0f, 1.0f, 96},
        {"muted master", Kind::Music, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0},
        {"out of range is clamped", Kind::Effect, 2.0f, 1.0f, 1.0f, 1.0f, -1.0f, 0},
        {"above one is one", Kind::Ui, 1.0f, 1.0f, 1.0f, 3.0f, 1.0f, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixerSoundService& sound = service();
        sound.stopAllUI();
        // One service runs through all the cases. Without this stop, a second request for the same
        // clip would count as asking for the playing music again and would not start anew.
        sound.stopAllMusic();
        sound.setVolumes(c.master, c.music, c.sounds, c.ui);
        const float expected = static_cast<float>(c.mixVolume) / MIX_MAX_VOLUME;
        switch (c.kind) {
            case Kind::Ui: {
                const int id = sound.playUI(&tone_, c.request);
                ASSERT_NE(id, 0);
                // Passing -1 to Mix_Volume, or to Mix_VolumeMusic, reads the volume without
                // changing it.
                EXPECT_EQ(Mix_Volume(lastChannel(), -1), c.mixVolume);
                // The service reports the exact product while the mixer holds a whole step, so
                // half a step of difference is allowed. For 0.2 against 26/128 = 0.2031 the gap is
                // 0.0031, under the limit of 0.0039.
                EXPECT_NEAR(sound.effectiveVolume(id), expected, 0.5f / MIX_MAX_VOLUME);
                break;
            }
            case Kind::Effect: {
                const int id = sound.playEffect(&tone_, c.request, true);
                ASSERT_NE(id, 0);
                EXPECT_EQ(Mix_Volume(lastChannel(), -1), c.mixVolume);
                EXPECT_NEAR(sound.effectiveVolume(id), expected, 0.5f / MIX_MAX_VOLUME);
                // The effect loops and stopAllUI() leaves effects alone, so it is ended here to
                // free its channel for the next case.
                sound.stopEffect(id);
                break;
            }
            case Kind::Music: {
                MusicRequest request;
                request.volume = c.request;
                ASSERT_NE(sound.playMusic(&tone_, request), 0);
                EXPECT_EQ(Mix_VolumeMusic(-1), c.mixVolume);
                EXPECT_NEAR(sound.effectiveMusicVolume(), expected, 0.5f / MIX_MAX_VOLUME);
                break;
            }
        }
    }
}

TEST_F(MixerSoundServiceTest, UiSoundsWithNoVolumeUseTheDefault) {
    service().setVolumes(0.5f, 1.0f, 1.0f, 1.0f);
    const int id = service().playUI(&tone_, std::nullopt);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Mix_Volume(lastChannel(), -1),
              std::lround(MIX_MAX_VOLUME * 0.5f * MixerSoundService::kDefaultUiVolume));
}

TEST_F(MixerSoundServiceTest, VolumeChangesReachWhatIsAlreadyPlaying) {
    MixerSoundService& sound = service();
    const int ui = sound.playUI(&tone_, 0.5f);
    const int uiChannel = lastChannel();
    const int effect = sound.playEffect(&tone_, 1.0f, true);
    const int effectChannel = lastChannel();
    MusicRequest request;
    request.volume = 0.5f;
    ASSERT_NE(sound.playMusic(&tone_, request), 0);
    ASSERT_NE(ui, 0);
    ASSERT_NE(effect, 0);

    sound.setVolumes(0.5f, 0.5f, 0.25f, 1.0f);
    EXPECT_EQ(Mix_Volume(uiChannel, -1), 32);      // 0.5 x 1 x 0.5
    EXPECT_EQ(Mix_Volume(effectChannel, -1), 16);  // 0.5 x 0.25 x 1
    EXPECT_EQ(Mix_VolumeMusic(-1), 16);            // 0.5 x 0.5 x 0.5

    // Replaces only the music group's factor: 0.5 x 1 x 0.5 x 128 = 32.
    sound.setMusicVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    EXPECT_EQ(Mix_Volume(uiChannel, -1), 32) << "the music volume is the music group's only";

    // The new volume replaces the effect's own factor of 1, and the group volumes still apply: 0.5
    // x 0.25 x 0.5 x 128 = 8.
    sound.setEffect(effect, 0.5f, 1.0f);
    EXPECT_EQ(Mix_Volume(effectChannel, -1), 8);
}

// --- UI sounds and effects ----------------------------------------------------------------

TEST_F(MixerSoundServiceTest, StopAllUiStopsUiSoundsOnly) {
    MixerSoundService& sound = service();
    const int ui1 = sound.playUI(&tone_, std::nullopt);
    const int ui1Channel = lastChannel();
    const int ui2 = sound.playUI(&other_, std::nullopt);
    const int ui2Channel = lastChannel();
    const int effect = sound.playEffect(&tone_, 1.0f, true);
    const int effectChannel = lastChannel();
    ASSERT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);
    ASSERT_TRUE(Mix_Playing(ui1Channel) && Mix_Playing(ui2Channel) && Mix_Playing(effectChannel));

    sound.stopAllUI();
    EXPECT_FALSE(Mix_Playing(ui1Channel));
    EXPECT_FALSE(Mix_Playing(ui2Channel));
    // An id whose sound has ended reports a volume of 0. The tests use this to tell whether a
    // given sound is still alive, apart from what its channel is doing.
    EXPECT_EQ(sound.effectiveVolume(ui1), 0.0f);
    EXPECT_EQ(sound.effectiveVolume(ui2), 0.0f);
    EXPECT_TRUE(Mix_Playing(effectChannel));
    EXPECT_GT(sound.effectiveVolume(effect), 0.0f);
    EXPECT_TRUE(sound.isMusicPlaying());
}

TEST_F(MixerSoundServiceTest, UiSoundsAndEffectsUseSeparateChannels) {
    MixerSoundService& sound = service();
    std::vector<int> uiChannels;
    // Fills the whole UI group, so a group that reached into the effects' channels would show up
    // as a shared number below.
    for (int i = 0; i < platform::audio::kUiChannels; ++i) {
        ASSERT_NE(sound.playUI(&tone_, std::nullopt), 0);
        uiChannels.push_back(lastChannel());
    }
    ASSERT_NE(sound.playEffect(&tone_, 1.0f, true), 0);
    for (int ch : uiChannels) {
        EXPECT_NE(ch, lastChannel());
    }
}

TEST_F(MixerSoundServiceTest, AFullUiGroupGivesWayToTheNewestSound) {
    MixerSoundService& sound = service();
    std::vector<int> ids;
    for (int i = 0; i < platform::audio::kUiChannels; ++i) {
        ids.push_back(sound.playUI(&tone_, std::nullopt));
    }
    const int newest = sound.playUI(&other_, std::nullopt);
    ASSERT_NE(newest, 0);
    // The ids were collected in starting order, so front() is the oldest.
    EXPECT_EQ(sound.effectiveVolume(ids.front()), 0.0f) << "the oldest gave way";
    EXPECT_GT(sound.effectiveVolume(newest), 0.0f);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        EXPECT_GT(sound.effectiveVolume(ids[i]), 0.0f);
    }
}

TEST_F(MixerSoundServiceTest, AFullEffectGroupRefusesNewEffects) {
    MixerSoundService& sound = service();
    std::vector<int> ids;
    for (int i = 0; i < platform::audio::kEffectChannels; ++i) {
        ids.push_back(sound.playEffect(&tone_, 1.0f, true));
        ASSERT_NE(ids.back(), 0);
    }
    // A full effect group answers 0 instead of replacing a sound as the UI group does.
    EXPECT_EQ(sound.playEffect(&tone_, 1.0f, true), 0);
    for (int id : ids) {
        EXPECT_GT(sound.effectiveVolume(id), 0.0f) << "a looping engine hum is never cut off";
    }
    // Frees a channel in the middle of the group, which shows that any gap can be taken and not
    // just the last one.
    sound.stopEffect(ids[3]);
    EXPECT_NE(sound.playEffect(&tone_, 1.0f, false), 0);
}

TEST_F(MixerSoundServiceTest, StopEffectStopsThatEffectOnly) {
    MixerSoundService& sound = service();
    const int hum = sound.playEffect(&tone_, 1.0f, true);
    const int humChannel = lastChannel();
    const int thud = sound.playEffect(&other_, 1.0f, false);
    const int thudChannel = lastChannel();

    sound.stopEffect(hum);
    EXPECT_FALSE(Mix_Playing(humChannel));
    EXPECT_TRUE(Mix_Playing(thudChannel));
    EXPECT_EQ(sound.effectiveVolume(hum), 0.0f);
    EXPECT_GT(sound.effectiveVolume(thud), 0.0f);

    // A stale id reaches nothing, even once its channel is reused.
    const int next = sound.playEffect(&tone_, 0.5f, true);
    // The rest of the test depends on the new effect landing on the channel hum had. On another
    // channel, the calls with the stale id would prove nothing.
    ASSERT_EQ(lastChannel(), humChannel);
    sound.setEffect(hum, 0.0f, 2.0f);
    sound.stopEffect(hum);
    EXPECT_TRUE(Mix_Playing(humChannel));
    // Still 0.5 x 128 = 64. Had the stale id been matched by channel, setEffect would have brought
    // this to 0 and stopEffect would have ended the sound.
    EXPECT_EQ(Mix_Volume(humChannel, -1), 64);
    EXPECT_GT(sound.effectiveVolume(next), 0.0f);
}

// --- Music --------------------------------------------------------------------------------

TEST_F(MixerSoundServiceTest, MusicLoopsAndFadesInAsRequested) {
    struct Case {
        const char* name;
        bool loop;
        float fadeIn;
        // SDL_mixer's convention for music: -1 repeats without end and 1 plays it through once.
        int loops;
        int fadeInMs;
        Mix_Fading fading;
    };
    // Requests give fades in seconds and the mixer takes milliseconds, so 7.25 becomes 7250.
    const Case cases[] = {
        {"looping, no fade", true, 0.0f, -1, 0, MIX_NO_FADING},
        {"once, no fade", false, 0.0f, 1, 0, MIX_NO_FADING},
        {"looping, fading in", true, 5.0f, -1, 5000, MIX_FADING_IN},
        {"once, fading in", false, 7.25f, 1, 7250, MIX_FADING_IN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same clip is used in each case, so the music has to be stopped for playMusic to
        // start it again. The requests set no fadeOut, which makes the stop immediate.
        service().stopAllMusic();
        spy().musicStarts.clear();
        MusicRequest request;
        request.loop = c.loop;
        request.fadeIn = c.fadeIn;
        ASSERT_NE(service().playMusic(&tone_, request), 0);
        ASSERT_EQ(spy().musicStarts.size(), 1u);
        EXPECT_EQ(spy().musicStarts[0].loops, c.loops);
        EXPECT_EQ(spy().musicStarts[0].fadeInMs, c.fadeInMs);
        EXPECT_EQ(Mix_FadingMusic(), c.fading);
        EXPECT_TRUE(service().isMusicPlaying());
    }
}

TEST_F(MixerSoundServiceTest, StopAllMusicFadesOutOverTheMusicsFadeOut) {
    MixerSoundService& sound = service();
    MusicRequest request;
    request.fadeOut = 4.0f;
    ASSERT_NE(sound.playMusic(&tone_, request), 0);

    sound.stopAllMusic();
    EXPECT_EQ(spy().musicFadeOuts, std::vector<int>{4000});
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    EXPECT_TRUE(sound.isMusicPlaying()) << "still audible while it fades";
    // Without this rule, repeated calls would begin a new four-second fade each time and keep the
    // music from ending.
    sound.stopAllMusic();
    EXPECT_EQ(spy().musicFadeOuts.size(), 1u) << "a fade under way is not restarted";

    Mix_HaltMusic();  // the fade has run its course
    // The halt above goes straight to SDL_mixer, past the service, and so stands in for a fade
    // that ended by itself. The service is then given an update() in which to notice it.
    sound.update();
    EXPECT_FALSE(sound.isMusicPlaying());
    EXPECT_EQ(sound.effectiveMusicVolume(), 0.0f);
}

TEST_F(MixerSoundServiceTest, StopAllMusicWithoutFadeOutStopsAtOnce) {
    MixerSoundService& sound = service();
    ASSERT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);
    sound.stopAllMusic();
    EXPECT_TRUE(spy().musicFadeOuts.empty());
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(sound.isMusicPlaying());
}

TEST_F(MixerSoundServiceTest, NewMusicWaitsForTheCurrentToFadeOut) {
    struct Case {
        const char* name;
        // Both fades are in seconds. The first belongs to the music already playing, the second to
        // the request that replaces it, where 0 leaves the choice to the current music.
        float currentFadeOut;
        float fadeOutCurrent;
        int fadeOutMs;
    };
    const Case cases[] = {
        {"the request's fadeOutCurrent", 0.0f, 0.5f, 500},
        {"it wins over the current music's fadeOut", 3.0f, 0.5f, 500},
        {"else the current music's own fadeOut", 0.75f, 0.0f, 750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixerSoundService& sound = service();
        sound.stopAllMusic();
        // Halting directly and then updating clears whatever the previous case left playing,
        // fading or queued, so each case begins with no music.
        Mix_HaltMusic();
        sound.update();
        MusicRequest first;
        first.fadeOut = c.currentFadeOut;
        ASSERT_NE(sound.playMusic(&tone_, first), 0);
        // Cleared after the first music has started, so the records below hold only what the
        // second request caused.
        spy().musicStarts.clear();
        spy().musicFadeOuts.clear();

        MusicRequest second;
        second.fadeOutCurrent = c.fadeOutCurrent;
        second.fadeIn = 0.25f;
        second.volume = 0.5f;
        const int id = sound.playMusic(&other_, second);
        // A queued request gets its id at once, before anything of it has been sent to the mixer.
        ASSERT_NE(id, 0);
        EXPECT_EQ(spy().musicFadeOuts, std::vector<int>{c.fadeOutMs});
        EXPECT_TRUE(spy().musicStarts.empty()) << "not while the old one still fades";
        sound.update();
        EXPECT_TRUE(spy().musicStarts.empty());
        // The queued request asks for 0.5, but its volume is applied only when it starts. Applying
        // it earlier would make the fading music jump; after the start below it reads 64.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "the fading music keeps its volume";

        Mix_HaltMusic();  // the fade has run its course
        sound.update();
        ASSERT_EQ(spy().musicStarts.size(), 1u);
        EXPECT_EQ(spy().musicStarts[0].fadeInMs, 250);
        EXPECT_EQ(Mix_VolumeMusic(-1), 64);
        EXPECT_TRUE(sound.isMusicPlaying());
    }
}

TEST_F(MixerSoundServiceTest, NewMusicWithNoFadesReplacesTheCurrentAtOnce) {
    MixerSoundService& sound = service();
    ASSERT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);
    ASSERT_NE(sound.playMusic(&other_, MusicRequest{}), 0);
    EXPECT_TRUE(spy().musicFadeOuts.empty());
    // Both starts are recorded without an update() in between, so the replacement happens inside
    // playMusic itself.
    EXPECT_EQ(spy().musicStarts.size(), 2u);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(MixerSoundServiceTest, MusicStoppedWhileWaitingToStartNeverStarts) {
    MixerSoundService& sound = service();
    ASSERT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);
    MusicRequest next;
    next.fadeOutCurrent = 1.0f;
    ASSERT_NE(sound.playMusic(&other_, next), 0);
    // The first music is already fading towards the queued one, so this call has to drop the queue
    // as well. Otherwise the update() below would start other_.
    sound.stopAllMusic();

    Mix_HaltMusic();
    sound.update();
    // The single start is that of the first music.
    EXPECT_EQ(spy().musicStarts.size(), 1u);
    EXPECT_FALSE(sound.isMusicPlaying());
}

TEST_F(MixerSoundServiceTest, AskingForThePlayingMusicAgainKeepsItPlaying) {
    MixerSoundService& sound = service();
    const int id = sound.playMusic(&tone_, MusicRequest{});
    ASSERT_NE(id, 0);
    MusicRequest again;
    again.volume = 0.25f;
    again.fadeOutCurrent = 1.0f;
    again.fadeOut = 2.0f;
    // The same clip is not restarted, but the new request is still taken over: its volume applies
    // immediately, 0.25 x 128 = 32, and its fadeOut is kept for a later stop. Its fadeOutCurrent
    // has no effect, as nothing is being replaced.
    EXPECT_EQ(sound.playMusic(&tone_, again), id);
    EXPECT_EQ(spy().musicStarts.size(), 1u);
    EXPECT_TRUE(spy().musicFadeOuts.empty());
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    sound.stopAllMusic();
    EXPECT_EQ(spy().musicFadeOuts, std::vector<int>{2000}) << "the new request's fadeOut";
}

// --- Focus --------------------------------------------------------------------------------

TEST_F(MixerSoundServiceTest, PauseHoldsEverythingAndResumeRestoresIt) {
    MixerSoundService& sound = service();
    // The arguments are master, music, sounds and UI, so music and UI play at half and effects at
    // full volume.
    sound.setVolumes(1.0f, 0.5f, 1.0f, 0.5f);
    ASSERT_NE(sound.playUI(&tone_, std::nullopt), 0);
    const int uiChannel = lastChannel();
    ASSERT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);

    sound.pause(true);
    EXPECT_TRUE(sound.isPaused());
    EXPECT_TRUE(Mix_Paused(uiChannel));
    EXPECT_TRUE(Mix_PausedMusic());
    // Pausing also sets the mixer volumes to 0, so both the paused state and the volume have to be
    // restored on resume.
    EXPECT_EQ(Mix_Volume(uiChannel, -1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    // Started while paused: held and muted too.
    ASSERT_NE(sound.playEffect(&tone_, 1.0f, true), 0);
    const int effectChannel = lastChannel();
    EXPECT_TRUE(Mix_Paused(effectChannel));
    EXPECT_EQ(Mix_Volume(effectChannel, -1), 0);

    sound.pause(false);
    EXPECT_FALSE(Mix_Paused(uiChannel));
    EXPECT_FALSE(Mix_Paused(effectChannel));
    EXPECT_FALSE(Mix_PausedMusic());
    // The sound was started with no volume of its own, so this number includes kDefaultUiVolume;
    // changing that constant can change the 64 expected here.
    EXPECT_EQ(Mix_Volume(uiChannel, -1), 64);
    // The effect has never been audible before this point. Its full volume must therefore come
    // from what the service remembers and not from the mixer's value before the pause.
    EXPECT_EQ(Mix_Volume(effectChannel, -1), 128);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_TRUE(sound.isMusicPlaying());
}

TEST_F(MixerSoundServiceTest, MusicQueuedWhilePausedStartsPaused) {
    MixerSoundService& sound = service();
    ASSERT_NE(sound.playMusic(&tone_, MusicRequest{}), 0);
    MusicRequest next;
    next.fadeOutCurrent = 1.0f;
    ASSERT_NE(sound.playMusic(&other_, next), 0);
    // The pause arrives while tone_ is fading out and other_ is still queued.
    sound.pause(true);

    Mix_HaltMusic();
    sound.update();
    // The queue moves on even while paused: update() starts the second music, which must then be
    // held and muted straight away so that nothing is heard before the resume.
    ASSERT_EQ(spy().musicStarts.size(), 2u);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

}  // namespace
