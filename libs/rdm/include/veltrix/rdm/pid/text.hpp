#pragma once
// The text module: device text (Text and its decoders), layout controls and
// the read-back cleaning of stored texts. The per-field readers of stored
// JSON documents are in text/stored.hpp.

#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"
