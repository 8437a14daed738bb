/*
 * Stores two switches as 0 or 1 in the preferences. A missing key reads as off, as does any value
 * but 1, and nothing is cached here.
 */
#include "game/modules/Accessibility/AccessibilitySettings.h"

#include "engine/prefs/Prefs.h"

namespace OstraModules::Accessibility {

bool AccessibilitySettings::ReduceMotion() { return engine::Prefs::GetInt(REDUCE_MOTION, 0) == 1; }

void AccessibilitySettings::SetReduceMotion(bool on) { engine::Prefs::SetInt(REDUCE_MOTION, on ? 1 : 0); }

bool AccessibilitySettings::ShapeMarkers() { return engine::Prefs::GetInt(SHAPE_MARKERS, 0) == 1; }

void AccessibilitySettings::SetShapeMarkers(bool on) { engine::Prefs::SetInt(SHAPE_MARKERS, on ? 1 : 0); }

}  // namespace OstraModules::Accessibility
