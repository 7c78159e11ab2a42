"""Generator of the shipped and fixture skins."""
