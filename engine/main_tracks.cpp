/*
 * Registers the five tracks that the frame loop and frame composition read, and returns their
 * handles together in one MainTracks value.
 */
#include "engine/main_tracks.h"

#include "assets/track_names.h"

MainTracks registerMainTracks() {
  MainTracks tracks;
  // The handles are kept so that frames read each track through its handle, as
  // trackValueNow(tracks.primaryScene) does.
  tracks.timeSpeed = registerTrack(timeSpeedTrack);
  tracks.primaryScene = registerTrack(primarySceneTrack);
  tracks.secondaryScene = registerTrack(secondarySceneTrack);
  tracks.currentTransition = registerTrack(currentTransitionTrack);
  tracks.transitionMix = registerTrack(transitionMixTrack);
  return tracks;
}
