"""Procedural sound synthesis for the game's clips."""
