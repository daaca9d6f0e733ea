#include "veltrix/appmodel/planted_fault.hpp"

namespace veltrix::appmodel {

namespace {
// Read and written on the GUI thread alone, as the model is.
PlantedFault planted_now = PlantedFault::none;
}  // namespace

bool planted(PlantedFault fault) { return fault != PlantedFault::none && planted_now == fault; }

PlantedFaultScope::PlantedFaultScope(PlantedFault fault) { planted_now = fault; }

PlantedFaultScope::~PlantedFaultScope() { planted_now = PlantedFault::none; }

}  // namespace veltrix::appmodel
