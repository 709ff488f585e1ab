#pragma once

class Player;

// Gives the seat the four basic computer strategies (the table scene does this for every seat).
void AttachBasicStrategies(Player& player);
