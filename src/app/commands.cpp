#include "app/commands.h"

#include <array>

#include "app/command_bodies.h"

namespace app {
namespace {

using T = ArgType;

constexpr Param sha256[] = {{"sha256", T::Text}};
constexpr Param id[] = {{"id", T::I64}};
constexpr Param optional_id[] = {{"id", T::OptionalI64}};
constexpr Param number_optional_repo[] = {{"number", T::U32}, {"repo", T::OptionalText}};
constexpr Param number_repo[] = {{"number", T::U32}, {"repo", T::Text}};
constexpr Param repos[] = {{"repos", T::TextList}};
constexpr Param manual[] = {{"manual", T::Boolean}};
constexpr Param request[] = {{"request", T::AiRequest}};
constexpr Param favorite[] = {{"repo", T::Text}, {"saved", T::Boolean}};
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

const std::array<Command, 37> table = {{
    {"startup", S, true, {}, bodies::startup},
    {"check_update", A, true, {}, nullptr},
    {"download_update", A, true, sha256, nullptr},
    {"install_update", A, true, id, nullptr},
    {"sync_catalog", A, true, {}, nullptr},
    {"refresh_monthly", A, true, {}, nullptr},
    {"monthly_document", A, true, number_optional_repo, nullptr},
    {"monthly_info", A, true, number_repo, nullptr},
    {"monthly_icons", A, true, repos, nullptr},
    {"open_monthly", S, true, number_optional_repo, bodies::open_monthly},
    {"refresh_charts", A, true, manual, nullptr},
    {"ask_ai", A, false, request, nullptr},
    {"favorite", S, true, favorite, bodies::favorite},
    {"get_setup_lists", S, true, {}, bodies::get_setup_lists},
    {"save_setup_list", S, true, save_list, bodies::save_setup_list},
    {"delete_setup_list", S, true, id, bodies::delete_setup_list},
    {"export_setup_list", S, true, id, bodies::export_setup_list},
    {"installed", A, true, {}, nullptr},
    {"manage", A, true, manage, nullptr},
    {"github", S, false, github, bodies::github},
    {"search_github", S, false, query, bodies::search_github},
    {"find_repositories", A, true, query, nullptr},
    {"public_icon", A, true, repo_cached, nullptr},
    {"public_repository", A, true, repo, nullptr},
    {"public_readme", A, true, repo, nullptr},
    {"public_release", A, true, repo, nullptr},
    {"release", A, true, repo, nullptr},
    {"readme", A, true, repo, nullptr},
    {"translate_readme", A, true, translate, nullptr},
    {"translate_notes", A, true, translate, nullptr},
    {"download", S, true, download, nullptr},
    {"remove_transfer", S, true, id, nullptr},
    {"pause", S, true, id, nullptr},
    {"resume_download", A, true, id_source, nullptr},
    {"cancel", S, true, id, nullptr},
    {"change_download_directory", A, true, reset, nullptr},
    {"reveal", S, true, optional_id, nullptr},
}};

}  // namespace

std::span<const Command> commands() {
  return table;
}

const Command* find_command(std::string_view name) {
  for (const auto& command : table) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace app
