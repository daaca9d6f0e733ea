#pragma once
// The parameter dump: one ParamInfo for every PID a unit lists, saying what
// the parameter is called and by whom, what the unit says it can do with it,
// and its current raw value with every reading the bench can give it. A
// manufacturer parameter is explained from its PARAMETER_DESCRIPTION, its
// E1.37-5 description, its labels or the loaded tables; one the tables name
// as the serial number or a lifetime counter total fills that place too.
//
// LOCK_PIN is never asked: a unit that lets its PIN be read would otherwise
// have it copied into every stored snapshot and everything made from one.

#include <optional>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/findings/snapshot/counters.hpp"
#include "veltrix/findings/snapshot/device_extras.hpp"
#include "veltrix/findings/snapshot/param_info.hpp"
#include "veltrix/findings/snapshot/parameter_list.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::findings::snapshot {

// Which list `supported` came from.
ParameterList parameter_list_of(const Supported& supported);

// Walks `supported.listed()` of the root of `uid`, in order. A serial number
// from a manufacturer parameter goes to `extras` while it has none; counter
// totals are appended to `counters`. A refused, silent or malformed reply
// costs only its field; only a transport failure or a cancellation fails.
Result<std::vector<ParamInfo>, rdm::RdmError> dump_parameters(
    rdm::Controller& controller, const rdm::Uid& uid, const Supported& supported,
    const manufacturer_pids::ManufacturerPids& tables, DeviceExtras& extras, Counters& counters,
    Problems& problems);

}  // namespace veltrix::findings::snapshot
