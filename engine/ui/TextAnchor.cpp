/*
 * Pairs each of the nine TextAnchor values with the text of its own name through ENGINE_ENUM.
 */
#include "engine/ui/TextAnchor.h"

#include "engine/core/Reflect.h"

// Entries follow the declaration order, row by row from the top, which AnchorFraction relies on:
// MiddleRight is 5, giving column 2 and row 1.
ENGINE_ENUM(engine::TextAnchor, {{engine::TextAnchor::UpperLeft, "UpperLeft"},
                                 {engine::TextAnchor::UpperCenter, "UpperCenter"},
                                 {engine::TextAnchor::UpperRight, "UpperRight"},
                                 {engine::TextAnchor::MiddleLeft, "MiddleLeft"},
                                 {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                                 {engine::TextAnchor::MiddleRight, "MiddleRight"},
                                 {engine::TextAnchor::LowerLeft, "LowerLeft"},
                                 {engine::TextAnchor::LowerCenter, "LowerCenter"},
                                 {engine::TextAnchor::LowerRight, "LowerRight"}})
