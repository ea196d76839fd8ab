/*
 * Lists the commands by name, each with its mode, its declared parameters and the function that
 * does its work. A caller finds a row by name, decodes the arguments against the row's parameters
 * and can then run the body. The table is constant and shared, and a body and its parameter list
 * have to be changed together, since bodies read arguments by these keys and types.
 */
#include "app/commands.h"

#include <array>

#include "app/command_bodies.h"

namespace app {
namespace {

using T = ArgType;

// These lists live as long as the program, which decoded arguments rely on, because they keep
// views of the keys. Several commands share one list, so an edit reaches all of them.
constexpr Param sha256[] = {{"sha256", T::Text}};
constexpr Param id[] = {{"id", T::I64}};
// Goes with `optional_i64` in the body: reading an absent id through `i64` throws.
constexpr Param optional_id[] = {{"id", T::OptionalI64}};
constexpr Param number_optional_repo[] = {{"number", T::U32}, {"repo", T::OptionalText}};
constexpr Param number_repo[] = {{"number", T::U32}, {"repo", T::Text}};
constexpr Param repos[] = {{"repos", T::TextList}};
constexpr Param manual[] = {{"manual", T::Boolean}};
constexpr Param request[] = {{"request", T::AiRequest}};
constexpr Param favorite[] = {{"repo", T::Text}, {"saved", T::Boolean}};
// The order is also the order of checking: when `name` and `repos` are both missing, the error
// names `name`.
constexpr Param save_list[] = {{"id", T::OptionalI64}, {"name", T::Text}, {"repos", T::TextList}};
constexpr Param manage[] = {
    {"repo", T::Text}, {"operation", T::Operation}, {"version", T::OptionalText}};
constexpr Param github[] = {{"repo", T::Text}, {"releases", T::Boolean}};
constexpr Param query[] = {{"query", T::Text}};
constexpr Param repo_cached[] = {{"repo", T::Text}, {"cached", T::Boolean}};
constexpr Param repo[] = {{"repo", T::Text}};
constexpr Param translate[] = {{"repo", T::Text}, {"revision", T::Text}, {"ranges", T::Ranges}};
constexpr Param download[] = {{"repo", T::Text}, {"name", T::Text}, {"source", T::Source}};
constexpr Param id_source[] = {{"id", T::I64}, {"source", T::Source}};
constexpr Param reset[] = {{"reset", T::Boolean}};

constexpr auto S = Mode::Sync;
constexpr auto A = Mode::Async;

// The size has to follow the rows, as one row more than 37 does not compile. `monthly_icons` and
// `public_icon` have a null function, so the pointer must be tested before a call through it.
const std::array<Command, 37> table = {{
    {"startup", S, {}, bodies::startup},
    {"check_update", A, {}, bodies::check_update},
    {"download_update", A, sha256, bodies::download_update},
    {"install_update", A, id, bodies::install_update},
    {"sync_catalog", A, {}, bodies::sync_catalog},
    {"refresh_monthly", A, {}, bodies::refresh_monthly},
    {"monthly_document", A, number_optional_repo, bodies::monthly_document},
    {"monthly_info", A, number_repo, bodies::monthly_info},
    {"monthly_icons", A, repos, nullptr},
    {"open_monthly", S, number_optional_repo, bodies::open_monthly},
    {"refresh_charts", A, manual, bodies::refresh_charts},
    {"ask_ai", A, request, bodies::ask_ai},
    {"favorite", S, favorite, bodies::favorite},
    {"get_setup_lists", S, {}, bodies::get_setup_lists},
    {"save_setup_list", S, save_list, bodies::save_setup_list},
    {"delete_setup_list", S, id, bodies::delete_setup_list},
    {"export_setup_list", S, id, bodies::export_setup_list},
    {"installed", A, {}, bodies::installed},
    {"manage", A, manage, bodies::manage},
    {"github", S, github, bodies::github},
    {"search_github", S, query, bodies::search_github},
    {"find_repositories", A, query, bodies::find_repositories},
    {"public_icon", A, repo_cached, nullptr},
    {"public_repository", A, repo, bodies::public_repository},
    {"public_readme", A, repo, bodies::public_readme},
    {"public_release", A, repo, bodies::public_release},
    {"release", A, repo, bodies::release},
    {"readme", A, repo, bodies::readme},
    {"translate_readme", A, translate, bodies::translate_readme},
    {"translate_notes", A, translate, bodies::translate_notes},
    {"download", S, download, bodies::download},
    {"remove_transfer", S, id, bodies::remove_transfer},
    {"pause", S, id, bodies::pause},
    {"resume_download", A, id_source, bodies::resume_download},
    {"cancel", S, id, bodies::cancel},
    {"change_download_directory", A, reset, bodies::change_download_directory},
    {"reveal", S, optional_id, bodies::reveal},
}};

}  // namespace

std::span<const Command> commands() {
  return table;
}

// Compares whole names with case, so "Pause" finds nothing. The pointer leads into the constant
// table and stays valid; an unknown name gives null, which the caller has to check.
const Command* find_command(std::string_view name) {
  for (const auto& command : table) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace app
