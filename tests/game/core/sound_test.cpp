/*
 * Runs the sound and music switches through a live engine and checks which sources play, at what
 * volume, and what can be heard. Switch values go into the store before the HUD is built, because
 * its sound object applies them as it starts: 1 means off, while 2 (the default) and 0 both count
 * as on. Sound off also pauses the audio listener, which is shared state, and sources with
 * ignoreListenerPause set are heard through that pause. The menu music lives outside the HUD and
 * is tracked by the static BGMLoop::BGM.
 */
#include <gtest/gtest.h>

#include "game/core/game_fixture.h"
#include "game/core/player_store.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/audio/procedural_sounds.h"

namespace rubble {
namespace {

class Sound : public test::GameTest {
 protected:
  /// The menu music object as the main menu makes it.
  SceneObject& MenuMusic() {
    SceneObject& o = engine.CreateObject("MenuMusic");
    o.SetTag("BGMLoop");
    SoundSource& s = o.AddComponent<SoundSource>();
    s.clip = ProceduralSounds::Shared().menuMusic;
    s.loop = true;
    // Added last, when the source already has its clip and loop flag: the music may start during
    // this call, and tests expect it to be playing without a tick in between.
    o.AddComponent<BGMLoop>();
    return o;
  }
  GameplayHud Hud() {
    HudOptions o;
    o.countdownSeconds = 0;
    GameplayHud hud = BuildGameplayHud(engine, o);
    // One tick runs the pending starts, so the stored switches are applied before a test looks at
    // the HUD.
    engine.Tick();
    return hud;
  }
};

TEST_F(Sound, SoundOffMusicOnMenuMusicIsHeardAndAClickIsSilent) {
  store.SetFloat("Sound", 1.0f);
  SceneObject& menu = MenuMusic();
  GameplayHud hud = Hud();
  EXPECT_TRUE(AudioListener::Paused());

  // With the music faded out and gone, only the click could be heard.
  hud.sound->PlayNormalButtonSound();
  EXPECT_FALSE(hud.sound->normalBtnSound->IsPlaying()) << "a switched sound is skipped";
  hud.attackType->SelectAttackType(0);  // the select click is held by the listener pause
  EXPECT_TRUE(hud.attackType->selectAttackSound->IsPlaying());
  SoundSource* menuSource = menu.GetComponent<SoundSource>();
  EXPECT_TRUE(menuSource->IsPlaying());
  // The peak is gathered while frames run, so a few must pass before it is read.
  engine.RunFrames(3);
  EXPECT_GT(HeardPeak(), 0.0f) << "the menu music ignores the pause";

  // Both music sources are stopped so that the click is the only thing left that could make a
  // sound.
  menuSource->Stop();
  hud.sound->GamePlayMusicOff();
  // The result is dropped on purpose. Reading the peak also clears it, and without this the menu
  // music heard above would still count in the check below.
  HeardPeak();
  hud.attackType->SelectAttackType(1);
  engine.RunFrames(6);
  EXPECT_EQ(HeardPeak(), 0.0f) << "the click is silent with sound off";
}

TEST_F(Sound, SoundOnAClickIsHeard) {
  GameplayHud hud = Hud();
  EXPECT_FALSE(AudioListener::Paused());
  hud.sound->GamePlayMusicOff();
  engine.RunFrames(2);
  // Clears the peak left by the music, so the value read below comes from the click alone.
  HeardPeak();
  hud.sound->PlayNormalButtonSound();
  engine.RunFrames(6);
  EXPECT_GT(HeardPeak(), 0.0f);
}

TEST_F(Sound, SoundOffCollectPlaysAtZeroAndWinSoundDoesNotPlay) {
  store.SetFloat("Sound", 1.0f);
  GameplayHud hud = Hud();
  hud.sound->PlayCollectSound();
  EXPECT_TRUE(hud.sound->collectSound->IsPlaying());
  // With sound off the collect sound still runs, only at volume 0, while the win and fail sounds
  // are not started at all. IsPlaying alone therefore does not tell whether a sound is audible.
  EXPECT_EQ(hud.sound->collectSound->volume, 0.0f);
  EXPECT_TRUE(hud.sound->collectSound->ignoreListenerPause);
  hud.sound->PlayLevelCompleteSound();
  hud.sound->PlayLevelFailSound();
  EXPECT_FALSE(hud.sound->levelCompleteSound->IsPlaying());
  EXPECT_FALSE(hud.sound->levelFailedSound->IsPlaying());
}

TEST_F(Sound, SoundOnButtonSoundsPlayThroughThePause) {
  GameplayHud hud = Hud();
  // Set after the HUD is built, since its start sets the listener pause from the sound switch.
  AudioListener::SetPause(true);
  hud.sound->PlayLevelCompleteSound();
  EXPECT_TRUE(hud.sound->levelCompleteSound->IsPlaying());
  EXPECT_EQ(hud.sound->levelCompleteSound->volume, 1.0f);
  EXPECT_TRUE(hud.sound->levelCompleteSound->ignoreListenerPause);
}

TEST_F(Sound, StoredZeroSoundLiftsThePause) {
  store.SetFloat("Sound", 0.0f);
  // Paused beforehand so that the check proves the pause was lifted, not merely never set.
  AudioListener::SetPause(true);
  Hud();
  EXPECT_FALSE(AudioListener::Paused());
}

TEST_F(Sound, GameplayMusicFadesInOverOneSecondWhenMusicIsOn) {
  GameplayHud hud = Hud();
  SoundSource* music = hud.sound->GamePlayBGM.Get();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->ignoreListenerPause);
  EXPECT_EQ(music->clip, ProceduralSounds::Shared().gameplayMusic);
  engine.RunSeconds(0.5);
  // Half way through the one-second fade the volume is near 0.5; the wide band allows for frame
  // steps and the tick inside Hud().
  EXPECT_GT(music->volume, 0.3f);
  EXPECT_LT(music->volume, 0.7f);
  // This makes 1.1 s in total, past the end of the fade, where the volume must be exactly 1.
  engine.RunSeconds(0.6);
  EXPECT_EQ(music->volume, 1.0f);
}

TEST_F(Sound, MusicOffNothingPlaysAndTankMusicOnlyChangesTheClip) {
  store.SetFloat("Music", 1.0f);
  GameplayHud hud = Hud();
  SoundSource* music = hud.sound->GamePlayBGM.Get();
  engine.RunSeconds(1.5);
  EXPECT_FALSE(music->IsPlaying());
  hud.sound->PlayTankBGM();
  EXPECT_EQ(music->clip, ProceduralSounds::Shared().tankMusic);
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(Sound, TankMusicWithMusicOnStartsTheTankClip) {
  GameplayHud hud = Hud();
  // Lets the first clip play for over a second, so a position under 0.05 afterwards can only come
  // from a restart.
  engine.RunSeconds(1.2);
  hud.sound->PlayTankBGM();
  SoundSource* music = hud.sound->GamePlayBGM.Get();
  EXPECT_EQ(music->clip, ProceduralSounds::Shared().tankMusic);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_LT(music->PlaybackTime(), 0.05) << "the new clip starts from its beginning";
}

TEST_F(Sound, MenuMusicFadesOutInTheGameplayScene) {
  SceneObject& menu = MenuMusic();
  SoundSource* source = menu.GetComponent<SoundSource>();
  EXPECT_TRUE(source->IsPlaying());
  engine.RunSeconds(0.5);
  const double position = source->PlaybackTime();
  Hud();
  EXPECT_GE(source->PlaybackTime(), position) << "the fade does not restart the music";
  // Longer than the one-second fade, at whose end the source is stopped as well as silent.
  engine.RunSeconds(1.1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(Sound, FadeWaitsWhileTimeStands) {
  GameplayHud hud = Hud();
  // The fade counts game time, so two seconds of frames, twice its length, must leave the volume
  // untouched.
  Time::SetScale(0);
  const float before = hud.sound->GamePlayBGM->volume;
  engine.RunSeconds(2);
  EXPECT_EQ(hud.sound->GamePlayBGM->volume, before);
}

TEST_F(Sound, SecondMenuMusicObjectIsDestroyedAndTheFirstPlaysOn) {
  SceneObject& first = MenuMusic();
  EXPECT_TRUE(first.KeepsAcrossScenes());
  engine.RunSeconds(0.5);
  SoundSource* source = first.GetComponent<SoundSource>();
  const double position = source->PlaybackTime();
  // Held by a handle because the object is destroyed during the next tick; the handle then tests
  // false, where a plain reference would dangle.
  Handle<SceneObject> second = MenuMusic();
  engine.Tick();
  EXPECT_FALSE(second) << "the copy made by the next menu visit is gone";
  EXPECT_EQ(BGMLoop::BGM->Object().Name(), "MenuMusic");
  EXPECT_EQ(&BGMLoop::BGM->Object(), &first);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_GT(source->PlaybackTime(), position) << "the music does not restart";
}

TEST_F(Sound, MenuMusicRespectsTheMusicSwitch) {
  struct Case {
    float music;
    bool plays;
  };
  for (const Case c : {Case{2.0f, true}, Case{0.0f, true}, Case{1.0f, false}}) {
    // BGM is static. If it still named an earlier object, the new one would be taken for a
    // duplicate and destroyed.
    BGMLoop::BGM.Reset();
    store.SetFloat("Music", c.music);
    SceneObject& o = MenuMusic();
    SoundSource* s = o.GetComponent<SoundSource>();
    EXPECT_EQ(s->IsPlaying(), c.plays) << c.music;
    if (c.plays) {
      EXPECT_TRUE(s->ignoreListenerPause);
    }
    // Called in the silent case too, so switching off music that never started must also work.
    BGMLoop::BGM->musicOff();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->ignoreListenerPause);
    engine.DestroyImmediate(&o);
  }
}

}  // namespace
}  // namespace rubble
