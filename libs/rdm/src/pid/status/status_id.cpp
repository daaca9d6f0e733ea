#include "veltrix/rdm/pid/status/status_id.hpp"

namespace veltrix::rdm::pid::status {

std::optional<std::string_view> status_id_name(std::uint16_t id) {
  switch (id) {
    case 0x0001:
      return "STS_CAL_FAIL";
    case 0x0002:
      return "STS_SENS_NOT_FOUND";
    case 0x0003:
      return "STS_SENS_ALWAYS_ON";
    case 0x0004:
      return "STS_FEEDBACK_ERROR";
    case 0x0005:
      return "STS_INDEX_ERROR";
    case 0x0011:
      return "STS_LAMP_DOUSED";
    case 0x0012:
      return "STS_LAMP_STRIKE";
    case 0x0013:
      return "STS_LAMP_ACCESS_OPEN";
    case 0x0014:
      return "STS_LAMP_ALWAYS_ON";
    case 0x0021:
      return "STS_OVERTEMP";
    case 0x0022:
      return "STS_UNDERTEMP";
    case 0x0023:
      return "STS_SENS_OUT_RANGE";
    case 0x0031:
      return "STS_OVERVOLTAGE_PHASE";
    case 0x0032:
      return "STS_UNDERVOLTAGE_PHASE";
    case 0x0033:
      return "STS_OVERCURRENT";
    case 0x0034:
      return "STS_UNDERCURRENT";
    case 0x0035:
      return "STS_PHASE";
    case 0x0036:
      return "STS_PHASE_ERROR";
    case 0x0037:
      return "STS_AMPS";
    case 0x0038:
      return "STS_VOLTS";
    case 0x0041:
      return "STS_DIMSLOT_OCCUPIED";
    case 0x0042:
      return "STS_BREAKER_TRIP";
    case 0x0043:
      return "STS_WATTS";
    case 0x0044:
      return "STS_DIM_FAILURE";
    case 0x0045:
      return "STS_DIM_PANIC";
    case 0x0046:
      return "STS_LOAD_FAILURE";
    case 0x0050:
      return "STS_READY";
    case 0x0051:
      return "STS_NOT_READY";
    case 0x0052:
      return "STS_LOW_FLUID";
    case 0x0060:
      return "STS_EEPROM_ERROR";
    case 0x0061:
      return "STS_RAM_ERROR";
    case 0x0062:
      return "STS_FPGA_ERROR";
    case 0x0070:
      return "STS_PROXY_BROADCAST_DROPPED";
    case 0x0071:
      return "STS_ASC_RX_OK";
    default:
      return std::nullopt;
  }
}

}  // namespace veltrix::rdm::pid::status
