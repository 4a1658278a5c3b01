/*
 * Default hooks that do nothing, with Run returning the stored exit code.
 */
#include "framework/KApp.h"

KApp::~KApp() = default;

void KApp::Initialise() {}

void KApp::CreateWindows() {}

int KApp::Run() {
    return exitCode_;
}

void KApp::AfterRun() {}

void KApp::Finish() {}

bool KApp::Query() {
    return false;
}
