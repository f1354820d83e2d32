#pragma once

class CPageFactory;

// Registers the page constructor of every function whose page is built.
void RegisterProgramPages(CPageFactory& factory);
