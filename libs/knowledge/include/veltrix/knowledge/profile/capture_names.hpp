#pragma once
// The names a model file captured from a live unit is filed under: the
// model's name, the brand, and the slugs that make its suggested path
// (`<brand>/<model>.json` below the library's models folder). Pure.
//
//   model_name(identity);                        // "Spot 300", or "model 0x012A"
//   brand(uid, label, tables);                   // the tables' name, the label, ESTA's
//   slug("Stage Light Co. s.r.o.");              // "stage-light-co-s-r-o"

#include <optional>
#include <string>
#include <string_view>

#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::knowledge::profile {

// The shown DEVICE_MODEL_DESCRIPTION, untrimmed (empty stays empty);
// without one "model 0x" and the model ID in four upper-case hex digits.
std::string model_name(const rdm::DeviceIdentity& identity);

// The first of: the brand name the loaded tables give the UID's
// manufacturer ID (as given, even empty); the MANUFACTURER_LABEL trimmed of
// White_Space when not blank; ESTA's registered name; "0x" and the ID in four
// upper-case hex digits followed by " (unregistered here)".
std::string brand(const rdm::Uid& uid, const std::optional<std::string>& manufacturer_label,
                  const findings::manufacturer_pids::ManufacturerPids& tables);

// The name lower-cased (Unicode, full mapping) and cut into words (runs of
// Alphabetic characters and numbers Nd, Nl, No) joined with "-". None for a
// name that begins with a lower-case "0x", an empty result, or a result that
// is a device name Windows reserves. A slug holds no "/", "." or blank, so a
// path made of slugs stays inside its folder.
std::optional<std::string> slug(std::string_view name);

}  // namespace veltrix::knowledge::profile
