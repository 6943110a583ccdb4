/*
 * Draws the inspector's section for the current track: its name and value at the play head, then,
 * depending on the selection, an Insert button or editors for the selected keys. A single key is
 * edited by drag or by a named pick; several keys of one named-value track can take one name
 * together; any selection gets one interpolation combo. Edits go through TrackEdits, and
 * sealLastEdit ends an undo step, so a pick or a finished drag stands alone. The function never
 * inserts a key itself: it returns true and the caller acts on it.
 */
#include "editor/key_inspector.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "editor/timeline_edits.h"
#include "editor/value_names.h"

namespace {

// In the order of Interpolation's values.
constexpr const char* interpolationNames = "hold\0linear\0smooth\0quadratic\0";

// A list of the track's names for its values; true when one was picked, into `value`.
bool pickNamedValue(const char* id, const std::string& track, int sceneCount, float& value) {
  // The combo's label is the name of the current value, and an entry counts as chosen when its
  // name equals that label.
  const std::string current = valueName(track, value, sceneCount);
  bool picked = false;
  // A width of -1 stretches the combo over the window's remaining width.
  ImGui::SetNextItemWidth(-1);
  if (ImGui::BeginCombo(id, current.c_str())) {
    for (const NamedValue& named : namedValues(track, sceneCount)) {
      const bool chosen = named.name == current;
      if (ImGui::Selectable(named.name.c_str(), chosen)) {
        value = named.value;
        picked = true;
      }
      // When the list opens, this gives the chosen entry the focus, so the list scrolls to it.
      if (chosen) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
  }
  return picked;
}

}  // namespace

bool drawKeyInspector(KeyInspectorContext& c) {
  bool insert = false;
  const SyncTrack* track = c.edits.track(c.currentTrack);
  // No track by that name in the edits means nothing is chosen, so nothing more is drawn and no
  // insert is asked.
  if (track == nullptr) {
    ImGui::TextDisabled("no track chosen: click a name in the timeline");
    return false;
  }
  const bool named = hasNamedValues(c.currentTrack);
  // The play row may be fractional, so the value is read between keys, as the demo plays it.
  const double now = trackValueAt(*track, c.playRow);
  ImGui::Text("%s", c.currentTrack.c_str());
  ImGui::SameLine();
  if (named) {
    ImGui::TextDisabled("now %s", valueName(c.currentTrack, static_cast<float>(now), c.sceneCount).c_str());
  } else {
    ImGui::TextDisabled("now %.3f", now);
  }

  KeySelection& selection = c.state.selection;
  // Pruning first means every key left in the selection exists, so the keyAt results dereferenced
  // below are never null.
  selection.prune(c.edits);
  if (selection.empty()) {
    // The key looked for is on the row the play head is in: at row 12.7 it is row 12.
    const int row = static_cast<int>(std::floor(c.playRow));
    if (c.edits.keyAt(c.currentTrack, row) == nullptr) {
      if (ImGui::Button("Insert a key at the play head (Insert)")) insert = true;
    } else {
      ImGui::TextDisabled("a key at the play head: click it to edit it");
    }
    return insert;
  }

  if (selection.size() == 1) {
    const KeyRef ref = *selection.keys().begin();
    const SyncKey* key = c.edits.keyAt(ref.track, ref.row);
    ImGui::Text("key at row %d of %s", ref.row, ref.track.c_str());
    float value = key->value;
    if (hasNamedValues(ref.track)) {
      if (pickNamedValue("##named", ref.track, c.sceneCount, value)) {
        c.edits.setValue(ref.track, ref.row, value);
        c.edits.sealLastEdit();  // a pick is a step of its own, not the start of a drag
      }
    } else {
      ImGui::SetNextItemWidth(-1);
      // Bounds of 0 and 0 leave the drag unbounded. Every frame of a drag writes the value, but
      // the edit is sealed only once the field is let go, so a whole drag undoes as one step.
      if (ImGui::DragFloat("##value", &value, 0.01f, 0, 0, "value %.3f")) c.edits.setValue(ref.track, ref.row, value);
      if (ImGui::IsItemDeactivated()) c.edits.sealLastEdit();
    }
  } else {
    ImGui::Text("%s in %zu tracks, rows %d to %d", keyCount(selection.size()).c_str(), selection.tracks().size(),
                selection.firstRow(), selection.lastRow());
    // Keys of one track that names its values take one name together.
    const std::vector<std::string> tracks = selection.tracks();
    if (tracks.size() == 1 && hasNamedValues(tracks.front())) {
      // With one track, the set's order puts its lowest selected row first, and that key's value
      // is the one the list shows.
      float value = c.edits.keyAt(tracks.front(), selection.keys().begin()->row)->value;
      if (pickNamedValue("##namedAll", tracks.front(), c.sceneCount, value)) {
        setSelectedKeys(c.edits, selection, value, std::nullopt);
      }
    }
  }
  // The interpolation of the selected keys: one shown when they share it.
  int type = -1;
  for (const KeyRef& ref : selection.keys()) {
    // type starts at -1 (nothing seen), takes the first key's type, and becomes -2 as soon as two
    // keys differ: types 1, 1, 2 give 1, 1, -2.
    const int keyType = c.edits.keyAt(ref.track, ref.row)->type;
    type = type == -1 || type == keyType ? keyType : -2;
  }
  ImGui::SetNextItemWidth(-1);
  int shown = type;
  // With mixed types the combo shows entry 0, "hold", until one is picked.
  if (type < 0) shown = 0;
  // The names string ends with an explicit \0 plus the literal's own, the double zero Combo needs
  // to end its list. Picking the type already shared writes nothing; under -2 any pick differs, so
  // it is written to every selected key.
  if (ImGui::Combo(type == -2 ? "##mixed" : "##type", &shown, interpolationNames) && shown != type) {
    setSelectedKeys(c.edits, selection, std::nullopt, shown);
  }
  if (type == -2) ImGui::TextDisabled("(the keys differ in interpolation)");
  return insert;
}
