#pragma once
// The level music: a playlist of three of the six level tracks ("music1" to
// "music6"), played one after another, each faded in and out; the end of
// one starts the next. Every level start draws a new playlist that keeps the
// previous one's last slot and takes two tracks the previous one did not
// hold, so the music changes from level to level without repeating itself.
// The draws come from the visual random stream: music never changes a
// replay. Main thread only.
#include <array>

inline constexpr int kPlaylistFadeTimeMs = 2000;
inline constexpr int kPlaylistTrackCount = 3;
inline constexpr int kLevelTrackCount = 6;
// Fade in by position, fade out before the end, fade-done at the end.
inline constexpr int kPlaylistMusicFlags = 35;

// The one playlist of the run.
struct MusicPlaylist {
  int counter = 0;                               // the slot of the next track
  std::array<int, kPlaylistTrackCount> slots{};  // track indexes 0..5
  bool firstDraw = true;
};
MusicPlaylist& GetMusicPlaylist();

// The two shuffles: entry i swapped with entry v * n / 32768 for the next
// visual value v, for i = 0 .. n - 1 (n at most six), and the same over the
// three slots.
void ShuffleTracks6(int* list, int n);
void ShuffleTracks3(std::array<int, kPlaylistTrackCount>& slots);
// A new playlist: on the first draw three of the six tracks shuffled; later
// slot 2 kept and slots 0 and 1 from the tracks the playlist did not hold,
// then the slots shuffled. The counter goes back to 0.
void DrawPlaylist();

// The fade time set, a new playlist when `redraw`, then the track of the
// counter's slot played (its end plays the next one).
void PlayNextPlaylistTrack(bool redraw);
// At a level start: a new playlist and its first track, except on levels 25
// and 45, whose music stays as it is.
void PlayLevelMusic();
// F8: the next track of the current playlist (music1 before any level).
void StartMusicPlaylist();
// The name of the track the next StartMusicPlaylist plays.
const char* NextPlaylistTrack();
// The level build's level music maker becomes PlayLevelMusic.
void InstallLevelMusic();
