#pragma once

#include <string>

// Every outside address the program speaks to. The defaults are the real hosts; where no real
// address exists the field is empty and the feature that needs it answers that it cannot run.
// Tests keep these values and route the hosts to loopback fakes.
struct Endpoints {
  std::string github_web = "https://github.com";
  std::string github_api = "https://api.github.com";
  std::string github_raw = "https://raw.githubusercontent.com";
  // The monthly HelloGitHub publication: the code-host account that owns its repository and
  // its own web site, through which its issues link to the projects they list.
  std::string hellogithub_owner = "521xueweihan";
  std::string hellogithub_web = "https://hellogithub.com";
  std::string github_objects = "https://objects.githubusercontent.com";
  std::string github_release_assets = "https://release-assets.githubusercontent.com";
  // The outside catalog service; no public address is known, so it stays empty.
  std::string catalog_service;
  // The outside catalog service's repository (account "/" repository) whose branch "main" holds
  // its catalog file on the raw-file host; none is known, so it stays empty.
  std::string catalog_repository;

  // The download mirror: an https prefix ending in "/" to which a whole GitHub download address
  // is appended. No mirror address has been chosen, so none is offered while it is empty.
  std::string download_mirror;

  // Chat-completions addresses: the two cloud AI providers, and the translation service's free
  // public interface (no key).
  std::string bigmodel = "https://open.bigmodel.cn/api/paas/v4/chat/completions";
  std::string siliconflow = "https://api.siliconflow.cn/v1/chat/completions";
  std::string translation = "https://index-translate.bilibili.com/v1/chat/completions";

  // Tavelo's own update sources, settings of the build (empty unless the build names them; then
  // the update check, the package download and its fallback send nothing). The account that owns
  // the repository "Tavelo" on the code host; the model hub's HTTPS address of the git repository
  // that mirrors the update packages (ending in ".git"); the model hub's domain, whose
  // subdomains may serve the package; and its large-file host, the only one that is sent the
  // Authorization value of a batch answer.
  std::string tavelo_owner = TAVELO_UPDATE_OWNER;
  std::string update_mirror = TAVELO_UPDATE_MIRROR;
  std::string hub_domain = TAVELO_HUB_DOMAIN;
  std::string hub_lfs_host = TAVELO_HUB_LFS_HOST;
};
