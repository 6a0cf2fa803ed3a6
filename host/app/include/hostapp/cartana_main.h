// The cartana program: start-up, the command line's modes, shut-down.
#pragma once

// Start-up order: the Qt application, the host (settings, log, factory, registries), the
// plug-ins (loaded, then initialised in load order), then the mode the command line asks for.
// Shut-down order: every document closed, the job manager deleted, the plug-in objects deleted
// last loaded first, then the host.
int RunCartana(int argc, char** argv);
