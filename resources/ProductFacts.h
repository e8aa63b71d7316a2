#pragma once

// The product's own names for what the layers below it are handed at start.
namespace ProductFacts {
// The name of its data folder (share/FOLDER) and of the user's configuration folder.
inline constexpr char kFolderName[] = "corvane";
// The desktop entry the wizard's windows belong to.
inline constexpr char kDesktopEntry[] = "corvane-wizard";
} // namespace ProductFacts
