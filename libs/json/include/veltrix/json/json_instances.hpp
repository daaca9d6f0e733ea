#pragma once
// nlohmann's JSON compiled once: the classes of nlohmann::json that nearly
// every compile uses (the value itself, its serializer, the parser and lexer
// of text held in memory, the tree builders) are declared instantiated
// elsewhere, in json_instances.cpp, so that a compile calls them instead of
// emitting its own copy. The sanitizer build reads this header with its
// precompiled headers (cmake/Veltrix.cmake): without it each batch of sources
// emitted these classes again, about a fifth of a test batch's compile under
// sanitizers. Their member templates (get<T>, the constructors from other
// types) and the iterators are still emitted where they are used.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The instances' list: each a class, written once for its declaration here and
// once for its definition (json_instances.cpp).
#define VELTRIX_JSON_INSTANCES(EACH)                                                            \
  EACH(nlohmann::basic_json<>)                                                                  \
  EACH(nlohmann::detail::serializer<nlohmann::json>)                                            \
  EACH(nlohmann::detail::json_ref<nlohmann::json>)                                              \
  EACH(nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>) \
  EACH(nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>) \
  EACH(nlohmann::detail::json_sax_dom_parser<nlohmann::json>)                                   \
  EACH(nlohmann::detail::json_sax_dom_callback_parser<nlohmann::json>)                          \
  EACH(std::vector<nlohmann::json>)                                                             \
  EACH(std::map<std::string, nlohmann::json, std::less<>>)

#define VELTRIX_JSON_DECLARE_INSTANCE(...) extern template class __VA_ARGS__;
VELTRIX_JSON_INSTANCES(VELTRIX_JSON_DECLARE_INSTANCE)
#undef VELTRIX_JSON_DECLARE_INSTANCE
