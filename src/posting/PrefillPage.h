// Placeholder until the pre-fill lands.
#pragma once
