/*
 * Lists every demo track through a fresh device of the cut, so the keys come from the folder or
 * the embedded copies as the demo would read them. The device is freed once the text is built.
 */
#include "assets/track_listing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "assets/sync_tracks.h"
#include "assets/track_names.h"

std::string listEmbeddedTracks(TrackCut cut) {
  std::vector<std::string> names(demoTrackNames.begin(), demoTrackNames.end());
  std::sort(names.begin(), names.end());
  SyncDevice* device = createSyncDevice(trackBaseName(cut));
  std::string text;
  char line[256];
  for (const std::string& name : names) {
    const SyncTrack* track = getTrack(device, name);
    for (const SyncKey& key : track->keys) {
      // snprintf cuts short any line longer than 255 characters.
      std::snprintf(line, sizeof line, "%s %d %g %d\n", name.c_str(), key.row, static_cast<double>(key.value),
                    key.type);
      text += line;
    }
  }
  destroySyncDevice(device);
  return text;
}
