/*
 * Puts picked symptoms into the order of all_symptoms(), and switches a single symptom on or off
 * in a complaint.
 */
#include "veltrix/appmodel/knowledge/complaint.hpp"

#include <algorithm>

#include "veltrix/client/tasks/symptom.hpp"

namespace veltrix::appmodel {

Symptoms in_symptom_order(const Symptoms& picked) {
  Symptoms out;
  // A symptom picked twice comes out once; one missing from the full list is dropped.
  for (auto symptom : client::all_symptoms())
    if (std::find(picked.begin(), picked.end(), symptom) != picked.end()) out.push_back(symptom);
  return out;
}

Symptoms toggled(Symptoms complaint, findings::symptom::Symptom symptom) {
  auto at = std::find(complaint.begin(), complaint.end(), symptom);
  if (at != complaint.end())
    complaint.erase(at);
  else
    complaint.push_back(symptom);
  return complaint;
}

}  // namespace veltrix::appmodel
